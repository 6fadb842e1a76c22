/*
 * Parses the converter's arguments into a batch request in two passes: the first applies every
 * --profile in order, and the second reads each option over those values and gathers sources. A
 * problem never stops parsing, except an option left without a value, and only the first problem
 * is kept as the error. After the loop, the resize mode is settled from --size, --keep-aspect and
 * --fill, the output folder is made absolute, and folder sources are expanded into their files.
 */
#include "qxconv/core/commandline.h"

#include "qxconv/core/converterprofile.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSize>

#include <algorithm>
#include <optional>

namespace Qxconv {
namespace {

using namespace Imaging;

// Whole-number value within [min, max]. Text that is not an integer, or lies outside the range,
// gives nothing, e.g. "300" for 0..270.
std::optional<int> number(const QString& text, int min, int max) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < min || n > max)
        return std::nullopt;
    return n;
}

// Looks a name up without regard to case, blanks, "-" or "_".
template <typename T> std::optional<T> named(const QString& text, const QHash<QString, T>& names) {
    // The key is lowercased and stripped of whitespace, '_' and '-', so "True-Color" and "true
    // color" both find "truecolor".
    QString key = text.toLower();
    key.remove(QRegularExpression(QStringLiteral("[\\s_\\-]")));
    const auto it = names.find(key);
    return it == names.end() ? std::nullopt : std::optional<T>(*it);
}

// Accepted --type names; the keys must be lowercase without blanks, as named() looks them up
// normalized.
const QHash<QString, OutputType>& typeNames() {
    static const QHash<QString, OutputType> names = {
        {"bmp", OutputType::Bmp}, {"jpg", OutputType::Jpeg}, {"jpeg", OutputType::Jpeg},
        {"png", OutputType::Png}, {"tif", OutputType::Tiff}, {"tiff", OutputType::Tiff},
        {"gif", OutputType::Gif}, {"pcx", OutputType::Pcx},  {"tga", OutputType::Tga},
        {"wmf", OutputType::Wmf}, {"ico", OutputType::Ico}};
    return names;
}

const QHash<QString, ColorMode>& colorNames() {
    // Several spellings map to each mode, so "16", "16colors" and "16 colors" give the same value.
    static const QHash<QString, ColorMode> names = {
        {"keep", ColorMode::Unchanged},  {"unchanged", ColorMode::Unchanged},
        {"bw", ColorMode::BlackWhite},   {"blackandwhite", ColorMode::BlackWhite},
        {"gray16", ColorMode::Gray16},   {"16shadesofgray", ColorMode::Gray16},
        {"gray256", ColorMode::Gray256}, {"256shadesofgray", ColorMode::Gray256},
        {"16", ColorMode::Colors16},     {"16colors", ColorMode::Colors16},
        {"256", ColorMode::Colors256},   {"256colors", ColorMode::Colors256},
        {"24", ColorMode::TrueColor},    {"truecolor", ColorMode::TrueColor},
        {"32", ColorMode::Bit32},        {"32bit", ColorMode::Bit32}};
    return names;
}

// Both "none" and "uncompressed" give None; --tiff-compression strips any "tiff_" prefix before
// this lookup.
const QHash<QString, TiffCompression>& tiffNames() {
    static const QHash<QString, TiffCompression> names = {
        {"none", TiffCompression::None},       {"uncompressed", TiffCompression::None},
        {"ccitt1d", TiffCompression::Ccitt1D}, {"g3fax1d", TiffCompression::G3Fax1D},
        {"g3fax2d", TiffCompression::G3Fax2D}, {"g4fax", TiffCompression::G4Fax},
        {"lzw", TiffCompression::Lzw},         {"packbits", TiffCompression::PackBits}};
    return names;
}

// Filter names are single words, so normalization is what lets "fast-linear" or "Fast Linear"
// reach "fastlinear".
const QHash<QString, ResampleFilter>& filterNames() {
    static const QHash<QString, ResampleFilter> names = {
        {"none", ResampleFilter::None},         {"triangle", ResampleFilter::Triangle},
        {"hermite", ResampleFilter::Hermite},   {"bell", ResampleFilter::Bell},
        {"spline", ResampleFilter::Spline},     {"lanczos3", ResampleFilter::Lanczos3},
        {"mitchell", ResampleFilter::Mitchell}, {"nearest", ResampleFilter::Nearest},
        {"linear", ResampleFilter::Linear},     {"fastlinear", ResampleFilter::FastLinear},
        {"bilinear", ResampleFilter::Bilinear}, {"bicubic", ResampleFilter::Bicubic}};
    return names;
}

std::optional<QSize> sizeOf(const QString& text) {
    // Width and height of one to five digits each, joined by x, X or *, with surrounding blanks
    // ignored. "0x480" and "70000x10" pass the pattern but fail the range check.
    const QRegularExpression re(QStringLiteral("^(\\d{1,5})[xX*](\\d{1,5})$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
    if (w < 1 || h < 1 || w > 65535 || h > 65535)
        return std::nullopt;
    return QSize(w, h);
}

// The files of a folder, by name as a file list shows them.
QStringList filesIn(const QString& folder) {
    // Only files are listed, hidden ones included; subfolders are not entered.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QCollator collator;
    // Numeric, case-blind order: "img2" comes before "Img10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    QStringList paths;
    for (const QString& name : names)
        paths << QDir(folder).filePath(name);
    return paths;
}

// Applies a saved profile: colour, size (when it resizes) and output folder.
void applyProfile(const ConverterProfile& p, BatchRequest& r) {
    // The stored number is turned straight into a ColorMode; values outside 0..6 fall back to
    // Unchanged.
    r.options.color =
        p.outputColor >= 0 && p.outputColor <= 6 ? ColorMode(p.outputColor) : ColorMode::Unchanged;
    // Resizing is set only when the profile asks for it with positive sizes; otherwise the resize
    // options stay as they were.
    if (p.resizeOutput && p.width > 0 && p.height > 0) {
        r.options.resize = ResizeMode::Exact;
        r.options.width = p.width;
        r.options.height = p.height;
    }
    // The folder is always taken, even when empty; a later --output replaces it.
    r.outputFolder = p.outputFolder;
}

} // namespace

CommandLine parseCommandLine(const QStringList& args) {
    CommandLine c;
    BatchRequest& r = c.request;
    ConvertOptions& o = r.options;
    // These defaults are set before the profile pass. Profiles do not touch type or filter, so
    // these values stay unless options change them.
    o.type = OutputType::Jpeg;
    o.filter = ResampleFilter::Lanczos3;
    bool batch = false, keepAspect = false, fill = false;
    std::optional<QSize> size;
    QString output;
    QStringList sources;
    // Records only the first problem; later calls leave it as it is.
    auto fail = [&c](const QString& why) {
        if (c.error.isEmpty())
            c.error = why;
    };

    // The profile goes first, so that the other options override it.
    for (int i = 0; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--profile")) {
            // Each --profile found is applied in turn, so the last one wins where they overlap. A
            // --profile with no value after it is skipped here and reported by the second pass.
            const QString file = args[i + 1];
            if (!QFileInfo(file).isFile())
                fail(QStringLiteral("the profile %1 does not exist").arg(file));
            else
                applyProfile(ConverterProfile::load(file), r);
        }

    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // --help or -h only sets a flag; parsing continues, so the rest is still checked.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            c.help = true;
            continue;
        }
        // The four switches take no value and are handled before the value options.
        if (a == QLatin1String("--batch")) {
            batch = true;
            continue;
        }
        if (a == QLatin1String("--keep-aspect")) {
            keepAspect = true;
            continue;
        }
        if (a == QLatin1String("--fill")) {
            fill = true;
            continue;
        }
        // Anything not starting with "--" is a source, "-h" aside, so a single-dash word such as
        // "-x" is taken as a file name.
        if (!a.startsWith(QLatin1String("--"))) {
            sources << a;
            continue;
        }
        // A value option given as the last argument is an error and ends parsing.
        if (i + 1 >= args.size()) {
            fail(QStringLiteral("%1 needs a value").arg(a));
            break;
        }
        // The next argument is always taken as the value, even when it starts with "--": "--output
        // --batch" uses "--batch" as the folder and never sets batch.
        const QString v = args[++i];
        auto bad = [&](const QString& expected) {
            fail(QStringLiteral("%1 %2: %3 expected").arg(a, v, expected));
        };
        if (a == QLatin1String("--output")) {
            output = v;
        } else if (a == QLatin1String("--profile")) {
            // read above
        } else if (a == QLatin1String("--log")) {
            // Resolved against the current folder at parse time.
            r.logFile = QFileInfo(v).absoluteFilePath();
        } else if (a == QLatin1String("--type")) {
            if (const auto t = named(v, typeNames()))
                o.type = *t;
            else
                bad(QStringLiteral("bmp, jpg, png, tif, gif, pcx, tga, wmf or ico"));
        } else if (a == QLatin1String("--color")) {
            if (const auto m = named(v, colorNames()))
                o.color = *m;
            else
                bad(QStringLiteral("keep, bw, gray16, gray256, 16, 256, 24 or 32"));
        } else if (a == QLatin1String("--size")) {
            size = sizeOf(v);
            if (!size)
                bad(QStringLiteral("a size such as 640x480"));
        } else if (a == QLatin1String("--rotate")) {
            // The 0..270 range plus the multiple-of-90 test accepts 0, 90, 180 and 270.
            const auto n = number(v, 0, 270);
            if (n && *n % 90 == 0)
                o.rotation = *n;
            else
                bad(QStringLiteral("90, 180 or 270"));
        } else if (a == QLatin1String("--brightness") || a == QLatin1String("--contrast")) {
            // One range check serves both options; the ternary picks the field to store into.
            const auto n = number(v, -100, 100);
            if (!n)
                bad(QStringLiteral("a number from -100 to 100"));
            else
                (a == QLatin1String("--brightness") ? o.brightness : o.contrast) = *n;
        } else if (a == QLatin1String("--quality")) {
            if (const auto n = number(v, 0, 100))
                o.jpegQuality = *n;
            else
                bad(QStringLiteral("a number from 0 to 100"));
        } else if (a == QLatin1String("--png-compression")) {
            if (const auto n = number(v, 0, 9))
                o.pngCompression = *n;
            else
                bad(QStringLiteral("a number from 0 to 9"));
        } else if (a == QLatin1String("--tiff-compression")) {
            // A leading "tiff_" is dropped without regard to case, so "TIFF_LZW" becomes "LZW" and
            // then matches "lzw".
            QString name = v;
            name.remove(QRegularExpression(QStringLiteral("^tiff_"),
                                           QRegularExpression::CaseInsensitiveOption));
            if (const auto t = named(name, tiffNames()))
                o.tiffCompression = *t;
            else
                bad(QStringLiteral("none, ccitt1d, g3fax1d, g3fax2d, g4fax, lzw or packbits"));
        } else if (a == QLatin1String("--filter")) {
            if (const auto f = named(v, filterNames()))
                o.filter = *f;
            else
                bad(QStringLiteral("none, triangle, hermite, bell, spline, lanczos3, mitchell, "
                                   "nearest, linear, fastlinear, bilinear or bicubic"));
        } else if (a == QLatin1String("--dpi")) {
            if (const auto n = number(v, 1, 65535))
                o.dpi = *n;
            else
                bad(QStringLiteral("a number from 1 to 65535"));
        } else if (a == QLatin1String("--threads")) {
            if (const auto n = number(v, 1, 256))
                r.threads = *n;
            else
                bad(QStringLiteral("a number from 1 to 256"));
        } else {
            // For an unknown option, the argument read as its value is put back and parsed again
            // on the next turn.
            fail(QStringLiteral("unknown option %1").arg(a));
            --i; // it took no value
        }
    }
    // Help returns before the remaining checks, yet an error found in the loop stays in the
    // result.
    if (c.help)
        return c;
    if (!batch)
        fail(QStringLiteral("--batch is needed to convert files"));
    // --fill wins over --keep-aspect when both are given.
    if (size) {
        o.resize = fill ? ResizeMode::Fill : keepAspect ? ResizeMode::Fit : ResizeMode::Exact;
        o.width = size->width();
        o.height = size->height();
    } else if (keepAspect || fill) {
        if (o.resize == ResizeMode::Off)
            fail(QStringLiteral("%1 needs --size").arg(fill ? "--fill" : "--keep-aspect"));
        else
            o.resize = fill ? ResizeMode::Fill : ResizeMode::Fit;
    }
    if (!output.isEmpty())
        r.outputFolder = output;
    // The folder, from --output or the profile, is made absolute with native separators; a blank
    // one stays as it is and is reported below.
    if (!r.outputFolder.trimmed().isEmpty())
        r.outputFolder = QDir::toNativeSeparators(QFileInfo(r.outputFolder).absoluteFilePath());
    if (r.outputFolder.trimmed().isEmpty())
        fail(QStringLiteral("--output DIR is needed"));
    if (sources.isEmpty())
        fail(QStringLiteral("no files or folders to convert"));
    // Sources keep their command-line order. A folder adds its files in filesIn order, every item
    // selected, and a missing source is collected rather than stopping the loop.
    for (const QString& s : sources) {
        const QFileInfo info(s);
        if (info.isDir()) {
            for (const QString& f : filesIn(s))
                r.items.push_back({QFileInfo(f).absoluteFilePath(), true});
        } else if (info.isFile()) {
            r.items.push_back({info.absoluteFilePath(), true});
        } else {
            c.missing << s;
        }
    }
    // All missing sources are named in one message, joined by commas.
    if (!c.missing.isEmpty())
        fail(
            QStringLiteral("no such file or folder: %1").arg(c.missing.join(QStringLiteral(", "))));
    return c;
}

// Lists the options parseCommandLine reads; jpg and lanczos3 are the only defaults in this text
// that parseCommandLine sets itself.
QString commandLineHelp() {
    return QStringLiteral(
        "Usage: qxconv --batch [options] --output DIR SOURCE...\n"
        "Converts picture files (SOURCE: files, or folders whose files are taken) into DIR,\n"
        "with the same steps and log lines as the converter's window. Without arguments\n"
        "qxconv opens its window.\n"
        "\n"
        "Options:\n"
        "  --output DIR            folder for the converted files (made when missing)\n"
        "  --type TYPE             bmp, jpg, png, tif, gif, pcx, tga, wmf or ico (default jpg)\n"
        "  --color MODE            keep (default), bw, gray16, gray256, 16, 256, 24 or 32\n"
        "  --size WxH              make every picture WxH pixels (stretched to it)\n"
        "  --keep-aspect           with --size: fit inside WxH, keeping the proportions\n"
        "  --fill                  with --size: cover WxH keeping the proportions, cut the rest\n"
        "  --filter NAME           resampling: none, triangle, hermite, bell, spline, lanczos3\n"
        "                          (default), mitchell, nearest, linear, fastlinear, bilinear,\n"
        "                          bicubic\n"
        "  --rotate 90|180|270     turn counter-clockwise after resizing\n"
        "  --brightness N          -100..100, added to red, green and blue\n"
        "  --contrast N            -100..100, more (above 0) or less (below 0) contrast\n"
        "  --quality N             JPEG quality 0..100 (default 90)\n"
        "  --tiff-compression NAME none, ccitt1d, g3fax1d, g3fax2d, g4fax, lzw (default),\n"
        "                          packbits\n"
        "  --png-compression N     0..9 (default 5)\n"
        "  --dpi N                 resolution written into the files\n"
        "  --profile FILE          take colour, size and output folder from a saved profile\n"
        "                          (the window's qxconv.ini); other options override it\n"
        "  --log FILE              also save the log to FILE\n"
        "  --threads N             files converted at once (default: one per core)\n"
        "  --help                  this text\n"
        "\n"
        "The log goes to standard output; each file that is not converted gets one line\n"
        "on standard error naming it and the reason. Exit status: 0 when every file was\n"
        "converted, 1 when any was not, 2 for a wrong command line.\n");
}

} // namespace Qxconv
