#pragma once

#include <QString>

// Which keys a number field lets through as typed. A key that types a
// character is taken only when it is a digit, Backspace or, in a position
// field, the minus sign (anywhere in the text); every other typed character
// is discarded. Keys that type nothing (arrows, Home, Delete) and Tab are not
// typing and pass.
namespace NumberKeys {

enum class Field {
    Count,    // digits only
    Position, // digits and the minus sign
};

// key is a Qt::Key code, text what the key types.
bool accepts(int key, const QString& text, Field field);

} // namespace NumberKeys
