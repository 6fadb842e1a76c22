/*
 * Turns the outcome of one converted file into its log lines, and writes a whole log to disk. An
 * entry starts with the Reading line, and a read failure ends it with the error. Otherwise the
 * option steps, the converter's notes, the write line, and either the error or the written file's
 * details follow. Each entry is closed by an empty line.
 */
#include "qxconv/core/filelog.h"

#include "qxconv/core/batchtext.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Qxconv {
namespace {

using Status = Imaging::ConvertResult::Status;

// A reason as a log line: a sentence with its " ..." ending.
QString reasonLine(const QString& reason) {
    // Capitalizes only the first character: "no space left" gives "No space left ...".
    return reason.left(1).toUpper() + reason.mid(1) + QStringLiteral(" ...");
}

void appendReadError(QStringList& lines, const FileOutcome& f) {
    const QFileInfo source(f.source);
    lines << QStringLiteral("Error reading %1 ...").arg(source.fileName());
    if (f.result.status == Status::Unsupported) {
        const QString suffix = source.suffix();
        // The suffix is upper-cased with a dot, so "a.png" gives ".PNG files are not supported
        // ..."; without a suffix the line starts with the space.
        lines << (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper()) +
                     QStringLiteral(" files are not supported ...");
    } else if (f.result.status == Status::Damaged) {
        lines << QStringLiteral("Damaged picture: %1 ...").arg(f.result.reason);
    } else {
        lines << reasonLine(f.result.reason);
    }
    // The empty line separates this entry from the next.
    lines << QString();
}

void appendSteps(QStringList& lines, const Imaging::ConvertOptions& o) {
    // The step lines follow the requested options, not what the conversion reports.
    if (o.color != Imaging::ColorMode::Unchanged)
        lines << colorModeLogLine(o.color);
    if (o.resize != Imaging::ResizeMode::Off)
        lines << QStringLiteral("Resizing output file ...")
              << QStringLiteral("Image resized sucessfully ...");
    // Only whole-turn multiples are left out: 450 logs 90 degrees, while 360 logs nothing.
    if (o.rotation % 360 != 0)
        lines << QStringLiteral("Image rotated %1 degrees ...").arg(o.rotation % 360);
    if (o.brightness > 0)
        lines << QStringLiteral("Increasing image brightness ...");
    else if (o.brightness < 0)
        lines << QStringLiteral("Decreasing image brightness ...");
    if (o.contrast > 0)
        lines << QStringLiteral("Increasing image contrast ...");
    else if (o.contrast < 0)
        lines << QStringLiteral("Decreasing image contrast ...");
}

void appendWrittenFile(QStringList& lines, const FileOutcome& f, const Imaging::ConvertOptions& o) {
    const Imaging::PictureInfo& i = f.info;
    const Imaging::PictureHeader& h = i.header;
    lines << QStringLiteral("FileType: %1 ...").arg(i.description)
          << QStringLiteral("Dimensions: %1 x %2 pixels ...").arg(i.width).arg(i.height)
          << QStringLiteral("DPI: %1 ...").arg(i.dpi)
          << QStringLiteral("Color: %1 colors ...")
                 .arg(ColorCountText(h.bitsPerSample * h.samplesPerPixel))
          << QStringLiteral("BitsPerSample: %1 ...").arg(h.bitsPerSample)
          << QStringLiteral("SamplesPerPixel: %1 ...").arg(h.samplesPerPixel)
          << QStringLiteral("ColorMapCount: %1 ...").arg(h.paletteEntries);
    // Format-specific lines depend on the format name read back from the written file. JPEG
    // quality is read back too, but PNG compression comes from the options.
    if (i.magick == "PNG") {
        lines << QStringLiteral("PNG Compression: %1 ...").arg(o.pngCompression);
    } else if (i.magick == "JPEG") {
        lines << QStringLiteral("JPEG Quality: %1 ...").arg(i.jpegQuality);
    } else if (i.magick.startsWith("TIFF")) {
        // The JPEG quality is shown only for compression 7; every other TIFF compression logs 0.
        lines << QStringLiteral("TIFF Compression: %1 ...")
                     .arg(tiffCompressionText(h.tiffCompression, h.tiffFax2D))
              << QStringLiteral("TIFF JPEGQuality: %1 ...")
                     .arg(h.tiffCompression == 7 ? i.jpegQuality : 0);
    }
}

} // namespace

QStringList fileLogLines(const FileOutcome& f, const Imaging::ConvertOptions& o) {
    QStringList lines{QStringLiteral("Reading %1 ...").arg(f.source)};
    const Status status = f.result.status;
    // These four statuses end the entry after the read error, with no step or write lines.
    if (status == Status::Unsupported || status == Status::ReadFailed ||
        status == Status::Damaged || status == Status::TooLarge) {
        appendReadError(lines, f);
        return lines;
    }
    appendSteps(lines, o);
    for (const QString& note : f.result.notes)
        lines << note + QStringLiteral(" ...");
    if (!f.renamedFrom.isEmpty())
        lines << QStringLiteral("%1 is already an output of this batch: writing %2 instead ...")
                     .arg(QFileInfo(f.renamedFrom).fileName(), QFileInfo(f.output).fileName());
    lines << QStringLiteral("Writing %1 ...").arg(f.output);
    if (!f.written) {
        lines << QStringLiteral("Error writing file ...");
        // A WriteFailed result gives its own reason; otherwise the reason comes from writeError,
        // and an empty one adds no line.
        const QString reason = status == Status::WriteFailed ? f.result.reason : f.writeError;
        if (!reason.isEmpty())
            lines << reasonLine(reason);
    } else {
        lines << QStringLiteral("File written sucessfully ...");
        appendWrittenFile(lines, f, o);
    }
    lines << QString();
    return lines;
}

bool saveLogFile(const QString& path, const QStringList& lines, QString* reason) {
    // Any old log is removed first; QSaveFile then writes the text and commits it only after the
    // whole text was written.
    QFile::remove(path);
    QSaveFile file(path);
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + "\r\n";
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

} // namespace Qxconv
