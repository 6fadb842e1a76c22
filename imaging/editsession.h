#pragma once

#include "imaging/edithistory.h"
#include "imaging/pictureedit.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

// The picture being edited, its one-step history and the display offsets of
// its colour channels. Nothing reaches a file until save().
class EditSession {
public:
    using Operation = std::function<QImage(const QImage&)>;

    // Loads `path` in place of the current picture. A picture that cannot be
    // read leaves everything as it was and gives the reason. The history is
    // kept, so a processing step can still be undone after a reload.
    bool load(const QString& path, QString* reason);

    const QImage& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

    // Records the current picture under `label`, then replaces it by the
    // result of `operation`. Does nothing without a picture.
    void apply(const QString& label, const Operation& operation);
    bool undo();
    bool redo();
    const EditHistory& history() const { return m_history; }

    // Display offsets: they change how the picture is drawn and saved, not
    // the picture held here, and are no undo step.
    void setOffsets(Imaging::Edit::ChannelOffsets offsets) { m_offsets = offsets; }
    Imaging::Edit::ChannelOffsets offsets() const { return m_offsets; }
    QImage rendered() const; // the picture as drawn: offsets included, full size

    // Keeps only the selected part: writes it to `scratchFile` (a BMP record
    // of the last cut-out) and puts it in place of the picture. No undo step.
    // Without a selection covering the picture, or when the scratch file
    // cannot be written, nothing changes and false is returned.
    bool cutOut(const QRect& selection, const QString& scratchFile, QString* reason);

    // Writes rendered() over `path` (see Imaging::Edit::writePicture).
    bool save(const QString& path, QString* reason) const;

private:
    QImage m_picture;
    EditHistory m_history;
    Imaging::Edit::ChannelOffsets m_offsets;
};
