#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

// Screenshots for a person to look at: with VANTEO_SHOTS set to a folder, a
// test saves what the window shows there as <name>.png; otherwise nothing.
inline void SaveShot(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("VANTEO_SHOTS");
    if (!dir.isEmpty())
        window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
