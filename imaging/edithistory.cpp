#include "imaging/edithistory.h"

void EditHistory::record(const QString& label, const QImage& current) {
    m_undo = Step{label, current};
    m_redo.reset();
}

std::optional<QImage> EditHistory::swap(std::optional<Step>& from, std::optional<Step>& to,
                                        const QImage& current) {
    if (!from)
        return std::nullopt;
    Step taken = std::move(*from);
    from.reset();
    to = Step{taken.label, current};
    return taken.picture;
}

std::optional<QImage> EditHistory::undo(const QImage& current) {
    return swap(m_undo, m_redo, current);
}

std::optional<QImage> EditHistory::redo(const QImage& current) {
    return swap(m_redo, m_undo, current);
}

void EditHistory::clear() {
    m_undo.reset();
    m_redo.reset();
}
