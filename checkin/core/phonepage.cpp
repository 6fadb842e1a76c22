/*
 * Builds the HTML a phone sees: Render makes the check-in page from a State, and Message makes a
 * page that only shows one text. Both begin with the same kHead. Render then writes the body tag,
 * whose data attributes carry the token, the photo limit and its refusal text to the page's
 * script, and appends kForm, which holds the form, the script and the closing tags. Every text put
 * into the markup goes through escaped; only numbers go in unescaped.
 */
#include "checkin/core/phonepage.h"

#include "checkin/core/checkintexts.h"

namespace PhonePage {
namespace {

// The document head and the styles for both pages; it stops before <body>, which each caller
// writes itself.
const char kHead[] = R"HTML(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
<meta name="referrer" content="no-referrer">
<title>签到</title>
<style>
body{margin:0;font-family:-apple-system,"PingFang SC","Microsoft YaHei","Noto Sans CJK SC",sans-serif;
background:#b3141c;color:#222;font-size:17px}
main{max-width:460px;margin:0 auto;padding:16px}
h1{color:#fff3c4;font-size:22px;text-align:center;margin:12px 0 4px}
.sub{color:#ffe9a8;text-align:center;margin:0 0 14px}
.card{background:#fff;border-radius:14px;padding:18px;box-shadow:0 2px 10px rgba(0,0,0,.25)}
label.field{display:block;font-weight:bold;margin:4px 0 6px}
input[type=text]{width:100%;box-sizing:border-box;font-size:18px;padding:10px;border:1px solid #bbb;
border-radius:8px}
.pick{display:block;margin:16px 0 8px;padding:14px;text-align:center;border:2px dashed #b3141c;
border-radius:10px;color:#b3141c;font-weight:bold;cursor:pointer}
.pick input{display:block;width:100%;margin-top:8px;font-size:14px;color:#555}
#preview{display:block;max-width:100%;max-height:50vh;margin:8px auto;border-radius:8px}
#preview[hidden]{display:none}
button{width:100%;font-size:19px;padding:13px;margin-top:14px;border:0;border-radius:10px;
background:#d4a017;color:#fff;font-weight:bold}
button:disabled{background:#aaa}
#result{margin-top:14px;font-size:18px;min-height:1em}
#result.ok{color:#137a2a}
#result.bad{color:#c00}
.done{font-size:20px;color:#137a2a;text-align:center}
</style>
</head>
)HTML";

// Form, script and the end of the document; Render replaces %HIDDEN%. The script posts t, name and
// photo to /register; on 201 it hides the form and shows the name and tpid from the answer,
// otherwise the answer's error, or the status when the answer is not JSON. The name box's
// maxlength is fixed at 40 here. Shrinking scales by maxSide over the long side: 4000x3000 becomes
// 1600x1200, while 1200x900 keeps its size and the JPEG is kept only if smaller than the file;
// transparent parts turn white.
const char kForm[] = R"HTML(<form id="form" novalidate%HIDDEN%>
<label class="field" for="name">姓名</label>
<input type="text" id="name" name="name" maxlength="40" autocomplete="name" required>
<label class="pick">拍照 / 选择照片
<input type="file" id="photo" name="photo" accept="image/*" capture="user">
</label>
<img id="preview" alt="照片预览" hidden>
<button type="submit" id="submit">提交签到</button>
</form>
<p id="result" role="status"></p>
</div>
</main>
<script>
(function () {
  var token = document.body.getAttribute('data-t');
  var maxBytes = Number(document.body.getAttribute('data-max'));
  var form = document.getElementById('form');
  var photo = document.getElementById('photo');
  var preview = document.getElementById('preview');
  var result = document.getElementById('result');
  var submit = document.getElementById('submit');
  var shown = null;
  function say(text, ok) { result.textContent = text; result.className = ok ? 'ok' : 'bad'; }
  photo.addEventListener('change', function () {
    var f = photo.files[0];
    if (shown) { URL.revokeObjectURL(shown); shown = null; }
    if (!f) { preview.hidden = true; return; }
    shown = URL.createObjectURL(f);
    preview.src = shown;
    preview.hidden = false;
    say('', true);
  });
  // The photo as sent: decoded with its orientation applied, drawn at most
  // maxSide pixels on its long side and encoded as JPEG, so a phone sends a
  // few hundred KB instead of its camera's megabytes. Where the browser
  // cannot (or the photo is small already), the file goes as it is and the
  // server shrinks and turns it.
  var maxSide = 1600;
  function shrink(f, done) {
    var finished = false;
    function give(blob, name) { if (!finished) { finished = true; done(blob, name); } }
    function original() { give(f, f.name || 'photo.jpg'); }
    function draw(source, w, h, release) {
      try {
        var scale = Math.min(1, maxSide / Math.max(w, h));
        var canvas = document.createElement('canvas');
        canvas.width = Math.max(1, Math.round(w * scale));
        canvas.height = Math.max(1, Math.round(h * scale));
        var g = canvas.getContext('2d');
        g.fillStyle = '#fff';
        g.fillRect(0, 0, canvas.width, canvas.height);
        g.drawImage(source, 0, 0, canvas.width, canvas.height);
        release();
        canvas.toBlob(function (blob) {
          if (blob && blob.size > 0 && (scale < 1 || blob.size < f.size)) give(blob, 'photo.jpg');
          else original();
        }, 'image/jpeg', 0.85);
      } catch (x) { release(); original(); }
    }
    function viaImage() {
      var url = URL.createObjectURL(f);
      var img = new Image();
      img.onload = function () {
        draw(img, img.naturalWidth, img.naturalHeight, function () { URL.revokeObjectURL(url); });
      };
      img.onerror = function () { URL.revokeObjectURL(url); original(); };
      img.src = url;
    }
    try {
      if (!window.HTMLCanvasElement || !HTMLCanvasElement.prototype.toBlob) { original(); return; }
      // A browser that turns pictures by their EXIF also knows the CSS for it;
      // one that does not may draw a turned photo sideways: it sends the file.
      if (!(window.CSS && CSS.supports && CSS.supports('image-orientation', 'from-image'))) {
        original();
        return;
      }
      if (!window.createImageBitmap) { viaImage(); return; }
      createImageBitmap(f, {imageOrientation: 'from-image'}).then(function (bitmap) {
        draw(bitmap, bitmap.width, bitmap.height, function () { if (bitmap.close) bitmap.close(); });
      }, viaImage);
    } catch (x) { original(); }
  }
  function send(name, photoBlob, fileName) {
    if (photoBlob.size > maxBytes) {
      submit.disabled = false;
      say(document.body.getAttribute('data-too-large'), false);
      return;
    }
    var data = new FormData();
    data.append('t', token);
    data.append('name', name);
    data.append('photo', photoBlob, fileName);
    say('正在上传，请稍候……', true);
    var xhr = new XMLHttpRequest();
    xhr.open('POST', '/register');
    xhr.upload.onprogress = function (ev) {
      if (ev.lengthComputable) say('正在上传 ' + Math.round(ev.loaded * 100 / ev.total) + '%', true);
    };
    xhr.onload = function () {
      var answer = {};
      try { answer = JSON.parse(xhr.responseText); } catch (x) {}
      if (xhr.status === 201) {
        form.hidden = true;
        result.className = 'done';
        result.textContent = '签到成功！欢迎你，' + answer.name + '。你的照片号是 ' + answer.tpid + '。';
      } else {
        submit.disabled = false;
        say(answer.error || ('提交失败（' + xhr.status + '），请重试'), false);
      }
    };
    xhr.onerror = function () {
      submit.disabled = false;
      say('网络连接失败，请确认连上了现场的无线网络，然后重试', false);
    };
    xhr.send(data);
  }
  form.addEventListener('submit', function (e) {
    e.preventDefault();
    var name = document.getElementById('name').value;
    var f = photo.files[0];
    if (!name.trim()) { say('请填写姓名', false); return; }
    if (!f) { say('请先拍照或选择一张照片', false); return; }
    submit.disabled = true;
    say('正在处理照片……', true);
    shrink(f, function (blob, fileName) { send(name, blob, fileName); });
  });
})();
</script>
</body>
</html>
)HTML";

// Qt's toHtmlEscaped replaces &, <, > and the double quote, which covers both the text between
// tags and the double-quoted data attributes written below.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

QByteArray Render(const State& s) {
    // Any tpid above 0 means this phone is already registered; 0 or less gives the plain form.
    const bool registered = s.registeredTpid > 0;
    // maxPhotoBytes goes in as a plain number because the script reads data-max with Number(); the
    // script shows data-too-large as it is when the photo it is about to send is larger than
    // data-max.
    QString body =
        QStringLiteral(
            "<body data-t=\"%1\" data-max=\"%2\" data-too-large=\"%3\">\n<main>\n"
            "<h1>%4</h1>\n<p class=\"sub\">扫码签到，参加抽奖</p>\n<div class=\"card\">\n")
            .arg(escaped(s.token), QString::number(s.maxPhotoBytes),
                 escaped(CheckinTexts::tooLarge(s.maxPhotoBytes)), escaped(s.title));
    // The note comes before the form, which stays in the page but hidden, so the script still
    // finds all the elements it looks up.
    if (registered)
        body +=
            QStringLiteral("<p class=\"done\" id=\"already\">你已经签到过了：%1，照片号 %2。</p>\n")
                .arg(escaped(s.registeredName), QString::number(s.registeredTpid));
    QByteArray form(kForm);
    // The leading space matters: the placeholder sits right after novalidate inside the form tag,
    // so it becomes "novalidate hidden"; when not registered the placeholder simply disappears.
    form.replace("%HIDDEN%", registered ? " hidden" : "");
    // kHead and kForm go out byte for byte; only the body, built as a QString, is converted with
    // toUtf8.
    return QByteArray(kHead) + body.toUtf8() + form;
}

// A page without form or script that shows one escaped text styled as an error; it closes body and
// html itself, since kForm is not appended.
QByteArray Message(const QString& text) {
    return QByteArray(kHead) +
           QStringLiteral("<body>\n<main>\n<div class=\"card\"><p class=\"bad\" id=\"message\">"
                          "%1</p></div>\n</main>\n</body>\n</html>\n")
               .arg(escaped(text))
               .toUtf8();
}

} // namespace PhonePage
