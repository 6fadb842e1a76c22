#include "imaging/edithistory.h"

void EditHistory::record(const QString& label, const QImage& current) {
    undo_ = Step{label, current};
    redo_.reset();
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
    return swap(undo_, redo_, current);
}

std::optional<QImage> EditHistory::redo(const QImage& current) {
    return swap(redo_, undo_, current);
}

void EditHistory::clear() {
    undo_.reset();
    redo_.reset();
}
