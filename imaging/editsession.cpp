#include "imaging/editsession.h"

#include "imaging/picturefile.h"

#include <QPainter>

bool EditSession::load(const QString& path, QString* reason) {
    Imaging::Edit::ReadResult read = Imaging::Edit::readPicture(path);
    if (!read.ok()) {
        if (reason)
            *reason = read.reason;
        return false;
    }
    m_picture = read.picture;
    return true;
}

void EditSession::apply(const QString& label, const Operation& operation) {
    if (m_picture.isNull())
        return;
    QImage result = operation(m_picture);
    if (result.isNull())
        return;
    m_history.record(label, m_picture);
    m_picture = std::move(result);
}

bool EditSession::undo() {
    auto previous = m_history.undo(m_picture);
    if (!previous)
        return false;
    m_picture = std::move(*previous);
    return true;
}

bool EditSession::redo() {
    auto next = m_history.redo(m_picture);
    if (!next)
        return false;
    m_picture = std::move(*next);
    return true;
}

QImage EditSession::rendered() const {
    return Imaging::Edit::applyChannelOffsets(m_picture, m_offsets);
}

bool EditSession::cutOut(const QRect& selection, const QString& scratchFile, QString* reason) {
    QImage part = Imaging::Edit::cutOut(m_picture, selection);
    if (part.isNull()) {
        if (reason)
            *reason = QStringLiteral("没有选择区域");
        return false;
    }
    if (part.hasAlphaChannel()) { // the scratch bitmap has no transparency: white shows through
        QImage flat(part.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, part);
        part = flat;
    }
    if (!Imaging::Edit::writePicture(scratchFile, part, reason))
        return false;
    m_picture = std::move(part);
    return true;
}

bool EditSession::save(const QString& path, QString* reason) const {
    return Imaging::Edit::writePicture(path, rendered(), reason);
}
