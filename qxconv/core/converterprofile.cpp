/*
 * Keeps the converter's settings in an INI-style profile file with a Form and a Configure section.
 * Settings are read back over the built-in defaults, and every key is written on save.
 */
#include "qxconv/core/converterprofile.h"

#include "qxconv/core/profilefile.h"

#include <QDir>
#include <QStandardPaths>

namespace Qxconv {
namespace {

// Section names shared by load() and save(); window placement goes under Form and the choices
// under Configure.
const QString kForm = QStringLiteral("Form");
const QString kConfigure = QStringLiteral("Configure");

// A flag is a number: 0 is off, any other number on.
bool readFlag(const ProfileFile& f, const QString& key, bool fallback) {
    // Reads the key as a number, so "1", "2" or "-1" all mean on; the fallback becomes 1 or 0
    // first.
    return f.number(kConfigure, key, fallback ? 1 : 0) != 0;
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString ConverterProfile::defaultOutputFolder() {
    // When the platform reports no pictures folder, "converted" goes under the home folder
    // instead.
    QString base = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir::toNativeSeparators(QDir(base).filePath(QStringLiteral("converted")));
}

ConverterProfile ConverterProfile::load(const QString& file) {
    ConverterProfile p;
    const ProfileFile f = ProfileFile::read(file);
    p.left = f.number(kForm, QStringLiteral("Left"), p.left);
    p.top = f.number(kForm, QStringLiteral("Top"), p.top);
    p.windowState = f.number(kForm, QStringLiteral("Window State"), p.windowState);
    p.aspectRatio = readFlag(f, QStringLiteral("Aspect Ratio"), p.aspectRatio);
    p.dither = readFlag(f, QStringLiteral("Dither"), p.dither);
    p.quantize = readFlag(f, QStringLiteral("Quantize"), p.quantize);
    p.resizeOutput = readFlag(f, QStringLiteral("Resize Output"), p.resizeOutput);
    p.outputColor = f.number(kConfigure, QStringLiteral("OutputColor"), p.outputColor);
    p.width = f.number(kConfigure, QStringLiteral("Dimensions Width"), p.width);
    p.height = f.number(kConfigure, QStringLiteral("Dimensions Height"), p.height);
    // The folder is read as text as it stands, with no trimming or check here.
    p.outputFolder = f.value(kConfigure, QStringLiteral("Output Folder"), p.outputFolder);
    return p;
}

bool ConverterProfile::save(const QString& file, QString* reason) const {
    // Every key is set on a fresh ProfileFile each time, with flags as "1" or "0" so that readFlag
    // reads them back.
    ProfileFile f;
    f.set(kForm, QStringLiteral("Left"), QString::number(left));
    f.set(kForm, QStringLiteral("Top"), QString::number(top));
    f.set(kForm, QStringLiteral("Window State"), QString::number(windowState));
    f.set(kConfigure, QStringLiteral("Aspect Ratio"), flag(aspectRatio));
    f.set(kConfigure, QStringLiteral("Dither"), flag(dither));
    f.set(kConfigure, QStringLiteral("Quantize"), flag(quantize));
    f.set(kConfigure, QStringLiteral("Resize Output"), flag(resizeOutput));
    f.set(kConfigure, QStringLiteral("OutputColor"), QString::number(outputColor));
    f.set(kConfigure, QStringLiteral("Dimensions Width"), QString::number(width));
    f.set(kConfigure, QStringLiteral("Dimensions Height"), QString::number(height));
    f.set(kConfigure, QStringLiteral("Output Folder"), outputFolder);
    // Success and the reason come from ProfileFile::write.
    return f.write(file, reason);
}

} // namespace Qxconv
