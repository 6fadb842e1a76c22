#include "imaging/editsession.h"

#include "imaging/picturefile.h"

#include <QPainter>

bool EditSession::load(const QString& path, QString* reason) {
    imaging::edit::ReadResult read = imaging::edit::readPicture(path);
    if (!read.ok()) {
        if (reason)
            *reason = read.reason;
        return false;
    }
    picture_ = read.picture;
    return true;
}

void EditSession::apply(const QString& label, const Operation& operation) {
    if (picture_.isNull())
        return;
    QImage result = operation(picture_);
    if (result.isNull())
        return;
    history_.record(label, picture_);
    picture_ = std::move(result);
}

bool EditSession::undo() {
    auto previous = history_.undo(picture_);
    if (!previous)
        return false;
    picture_ = std::move(*previous);
    return true;
}

bool EditSession::redo() {
    auto next = history_.redo(picture_);
    if (!next)
        return false;
    picture_ = std::move(*next);
    return true;
}

QImage EditSession::rendered() const {
    return imaging::edit::applyChannelOffsets(picture_, offsets_);
}

bool EditSession::cutOut(const QRect& selection, const QString& scratchFile, QString* reason) {
    QImage part = imaging::edit::cutOut(picture_, selection);
    if (part.isNull()) {
        if (reason)
            *reason = QStringLiteral("no area is selected");
        return false;
    }
    if (part.hasAlphaChannel()) { // the scratch bitmap has no transparency: white shows through
        QImage flat(part.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, part);
        part = flat;
    }
    if (!imaging::edit::writePicture(scratchFile, part, reason))
        return false;
    picture_ = std::move(part);
    return true;
}

bool EditSession::save(const QString& path, QString* reason) const {
    return imaging::edit::writePicture(path, rendered(), reason);
}
