#include "qxconv/core/converterprofile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace Qxconv {
namespace {

bool readFlag(const QSettings& s, const QString& key, bool fallback) {
    return s.value(key, fallback ? 1 : 0).toInt() != 0;
}

} // namespace

QString ConverterProfile::defaultOutputFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir::toNativeSeparators(QDir(base).filePath(QStringLiteral("converted")));
}

ConverterProfile ConverterProfile::load(const QString& file) {
    ConverterProfile p;
    const QSettings s(file, QSettings::IniFormat);
    p.left = s.value(QStringLiteral("Form/Left"), p.left).toInt();
    p.top = s.value(QStringLiteral("Form/Top"), p.top).toInt();
    p.windowState = s.value(QStringLiteral("Form/Window State"), p.windowState).toInt();
    p.aspectRatio = readFlag(s, QStringLiteral("Configure/Aspect Ratio"), p.aspectRatio);
    p.dither = readFlag(s, QStringLiteral("Configure/Dither"), p.dither);
    p.quantize = readFlag(s, QStringLiteral("Configure/Quantize"), p.quantize);
    p.resizeOutput = readFlag(s, QStringLiteral("Configure/Resize Output"), p.resizeOutput);
    p.outputColor = s.value(QStringLiteral("Configure/OutputColor"), p.outputColor).toInt();
    p.width = s.value(QStringLiteral("Configure/Dimensions Width"), p.width).toInt();
    p.height = s.value(QStringLiteral("Configure/Dimensions Height"), p.height).toInt();
    p.outputFolder = s.value(QStringLiteral("Configure/Output Folder"), p.outputFolder).toString();
    return p;
}

bool ConverterProfile::save(const QString& file, QString* reason) const {
    QSettings s(file, QSettings::IniFormat);
    s.setValue(QStringLiteral("Form/Left"), left);
    s.setValue(QStringLiteral("Form/Top"), top);
    s.setValue(QStringLiteral("Form/Window State"), windowState);
    s.setValue(QStringLiteral("Configure/Aspect Ratio"), aspectRatio ? 1 : 0);
    s.setValue(QStringLiteral("Configure/Dither"), dither ? 1 : 0);
    s.setValue(QStringLiteral("Configure/Quantize"), quantize ? 1 : 0);
    s.setValue(QStringLiteral("Configure/Resize Output"), resizeOutput ? 1 : 0);
    s.setValue(QStringLiteral("Configure/OutputColor"), outputColor);
    s.setValue(QStringLiteral("Configure/Dimensions Width"), width);
    s.setValue(QStringLiteral("Configure/Dimensions Height"), height);
    s.setValue(QStringLiteral("Configure/Output Folder"), outputFolder);
    s.sync();
    if (s.status() == QSettings::NoError)
        return true;
    if (reason)
        *reason = QStringLiteral("cannot write %1").arg(file);
    return false;
}

} // namespace Qxconv
