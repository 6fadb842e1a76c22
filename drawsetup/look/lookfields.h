#pragma once

#include <QColor>
#include <QString>

// The look of the draw screen as the font page's fields hold it (single row
// of ztb). Numbers stay text until they are saved, so a field the operator
// left half typed is reported by the save, not lost on the way.
struct TitleFields {
    QString btmc = QStringLiteral("Tavro软件公司年终大会抽奖活动"); // title text
    QString leftr = QStringLiteral("144");                          // title X
    QString topr = QStringLiteral("15");                            // title Y
};

struct FrameFields {
    QString zpleft = QStringLiteral("130"); // photo frame X
    QString zptop = QStringLiteral("100");  // photo frame Y
    QString zpcd = QStringLiteral("791");   // photo frame width
    QString zpkd = QStringLiteral("513");   // photo frame height
};

struct LookFields {
    QString ztdx = QStringLiteral("40");   // font size of title and prize caption
    QString ztlx = QStringLiteral("黑体"); // font name
    int ztys = 11;                         // colour index 0..15 (yellow)
    TitleFields title;
    FrameFields frame;
    bool stretch = true; // sflx: photos are enlarged to the frame
    QString zppath;      // picture behind the photos
};

// What "恢复默认值" puts back into the title box and the photo frame box.
inline TitleFields DefaultTitle() {
    return TitleFields();
}
inline FrameFields DefaultFrame() {
    return FrameFields();
}

namespace LookTexts {
inline const QString kSizeEmpty = QStringLiteral("字体大小不能为空！");
inline const QString kFontEmpty = QStringLiteral("字体类型不能为空！");
inline const QString kSaved = QStringLiteral("设置成功，要使设置生效，请重新开启抽奖界面软件！");
// The conversion error of a text that is not a 32-bit integer.
QString notAnInteger(const QString& text);
// The message of a number outside what the draw screen can show, e.g.
// "照片长度必须是 20 到 1990 之间的整数！"; empty when every number is in range.
// Positions may reach one design screen past either edge; sizes are at most
// two design screens.
QString outOfRange(int ztdx, int leftr, int topr, int zpleft, int zptop, int zpcd, int zpkd);
} // namespace LookTexts

// The preview label's font: name, size and colour as the fields give them.
struct PreviewStyle {
    QString family;
    int pointSize = 0;
    QColor color;
};

// The preview's style, or the conversion error when the size is not a whole
// number (then `error` is set and the style stays empty).
PreviewStyle PreviewStyleOf(const LookFields& fields, QString* error);
