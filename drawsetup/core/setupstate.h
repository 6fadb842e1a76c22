#pragma once

#include <QString>

// Values one page of the settings program hands to another during a run:
// the size of the conversion before an import, and the picture being edited.
class SetupState {
public:
    QString convertWidth;      // decimal digits
    QString convertHeight;     // decimal digits
    QString editedPicturePath; // full path

    // The sizes as numbers; a text that is not a number counts as 0.
    int convertWidthValue() const { return toNumber(convertWidth); }
    int convertHeightValue() const { return toNumber(convertHeight); }

private:
    static int toNumber(const QString& text);
};
