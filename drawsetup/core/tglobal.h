#pragma once

#include <QString>

// Values one page of the settings program hands to another during a run:
// the size of the conversion before an import, and the picture being edited.
class TGlobal {
public:
    QString ConvertWidth;      // decimal digits
    QString ConvertHeight;     // decimal digits
    QString EditedPicturePath; // full path

    // The sizes as numbers; a text that is not a number counts as 0.
    int convertWidthValue() const { return toNumber(ConvertWidth); }
    int convertHeightValue() const { return toNumber(ConvertHeight); }

private:
    static int toNumber(const QString& text);
};
