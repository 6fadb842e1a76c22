#include "imaging/jpegcodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace Imaging {
namespace {

// libjpeg reports errors through this manager: the error jumps back to the
// call's setjmp point; warnings about the data are kept.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warning = 0; // the first corrupt-data warning's code
    char warningText[JMSG_LENGTH_MAX];
    bool nearTheEnd = false; // the warning came while the last rows were decoded
};

void onError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings that mean the data are damaged, not merely unusual.
bool isDamageWarning(int code, const char* text) {
    switch (code) {
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return std::strncmp(text, "Corrupt JPEG data", 17) == 0;
    }
}

void onMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0)
        return; // trace messages
    ++cinfo->err->num_warnings;
    if (err->warning != 0)
        return;
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    if (!isDamageWarning(cinfo->err->msg_code, text))
        return;
    err->warning = cinfo->err->msg_code;
    if (cinfo->is_decompressor) {
        const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        const unsigned lastRows = unsigned(d->max_v_samp_factor * d->min_DCT_scaled_size);
        err->nearTheEnd = d->output_height > 0 && d->output_scanline + lastRows >= d->output_height;
    }
    std::memcpy(err->warningText, text, sizeof text);
}

QString damageText(const ErrorManager& err) {
    switch (err.warning) {
    case 0:
        return {};
    case JWRN_JPEG_EOF:
        return err.nearTheEnd ? QStringLiteral("文件缺少结束标记（末尾被截断）")
                              : QStringLiteral("文件在图片结束前被截断");
    case JWRN_HIT_MARKER:
        return QStringLiteral("图片数据提前中断（数据中出现了标记）");
    case JWRN_EXTRANEOUS_DATA:
        return QStringLiteral("图片数据中有多余的字节（%1）")
            .arg(QString::fromLatin1(err.warningText));
    case JWRN_HUFF_BAD_CODE:
        return QStringLiteral("图片数据错乱，无法解码");
    default:
        return QString::fromLatin1(err.warningText);
    }
}

} // namespace

struct JpegReader::State {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    QImage image; // kept here, not on a stack frame that longjmp crosses
    bool created = false;
    ~State() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

JpegReader::JpegReader(const QByteArray& data) : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.cinfo.err = jpeg_std_error(&s.err.base);
    s.err.base.error_exit = onError;
    s.err.base.emit_message = onMessage;
    if (setjmp(s.err.jump)) {
        m_error = QString::fromLatin1(s.err.message);
        return;
    }
    jpeg_create_decompress(&s.cinfo);
    s.created = true;
    jpeg_mem_src(&s.cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&s.cinfo, TRUE);
    m_headerOk = true;
    m_size = QSize(int(s.cinfo.image_width), int(s.cinfo.image_height));
    m_progressive = s.cinfo.progressive_mode != 0;
    m_supported = s.cinfo.num_components == 1 || s.cinfo.num_components == 3;
    if (s.cinfo.saw_JFIF_marker && s.cinfo.density_unit == 1)
        m_dpi = s.cinfo.X_density;
    else if (s.cinfo.saw_JFIF_marker && s.cinfo.density_unit == 2) // dots per centimetre
        m_dpi = int(s.cinfo.X_density * 2.54 + 0.5);
}

JpegReader::~JpegReader() = default;

quint64 JpegReader::memoryFor(int divisor) const {
    const quint64 channels = m_state->cinfo.num_components == 1 ? 1 : 3;
    const quint64 w = quint64(m_size.width()), h = quint64(m_size.height());
    const quint64 out = ((w + divisor - 1) / divisor) * ((h + divisor - 1) / divisor) * channels;
    // A progressive file keeps every coefficient of the picture (2 bytes
    // each) until its last scan; the rest works a few rows at a time.
    const quint64 coefficients = m_progressive ? w * h * channels * 2 : 0;
    return out + coefficients + w * channels * 64;
}

QImage JpegReader::decode(int divisor) {
    State& s = *m_state;
    if (!m_headerOk || !m_supported) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("不支持这种 JPEG 图片");
        return {};
    }
    if (setjmp(s.err.jump)) {
        m_error = QStringLiteral("图片数据错乱（%1）").arg(QString::fromLatin1(s.err.message));
        s.image = QImage();
        return {};
    }
    const bool grey = s.cinfo.num_components == 1;
    s.cinfo.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    s.cinfo.scale_num = 1;
    s.cinfo.scale_denom = unsigned(divisor);
    jpeg_start_decompress(&s.cinfo);
    s.image = QImage(int(s.cinfo.output_width), int(s.cinfo.output_height),
                     grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (s.image.isNull())
        ERREXIT1(&s.cinfo, JERR_OUT_OF_MEMORY, 0);
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        JSAMPROW row = s.image.scanLine(int(s.cinfo.output_scanline));
        jpeg_read_scanlines(&s.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&s.cinfo);
    m_damage = damageText(s.err);
    return std::exchange(s.image, QImage());
}

QByteArray encodeJpeg(const QImage& source, int quality, int dpi, QString* error) {
    const bool grey = source.format() == QImage::Format_Grayscale8;
    const QImage image = grey || source.format() == QImage::Format_RGB888
                             ? source
                             : source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        if (error)
            *error = QString::fromLatin1(err.message);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    if (!grey && quality >= 90) {
        cinfo.comp_info[0].h_samp_factor = 1; // keep the full colour detail
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    cinfo.optimize_coding = TRUE;
    if (dpi > 0) {
        cinfo.density_unit = 1; // dots per inch
        cinfo.X_density = UINT16(dpi);
        cinfo.Y_density = UINT16(dpi);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(length));
    std::free(buffer);
    return out;
}

} // namespace Imaging
