#pragma once

#include <QString>

#include <optional>

// A whole number as typed in a settings field, in decimal; nothing for text
// that is not one (or does not fit 32 bits).
inline std::optional<qint32> ParseInteger(const QString& text) {
    bool ok = false;
    const qint32 v = text.toInt(&ok, 10);
    return ok ? std::optional<qint32>(v) : std::nullopt;
}
