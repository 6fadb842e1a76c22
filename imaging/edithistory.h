#pragma once

#include <QImage>
#include <QString>

#include <optional>

// One undo step and one redo step, each a whole picture with the name of the
// operation that it belongs to.
class EditHistory {
public:
    struct Step {
        QString label;
        QImage picture;
    };

    // Called before an operation changes `current`: it becomes the undo step,
    // replacing the one before, and the redo step is dropped.
    void record(const QString& label, const QImage& current);

    // The picture to show instead of `current`, or nothing when there is no
    // step. `current` becomes the step of the other direction, under the label
    // of the step taken.
    std::optional<QImage> undo(const QImage& current);
    std::optional<QImage> redo(const QImage& current);

    bool canUndo() const { return undo_.has_value(); }
    bool canRedo() const { return redo_.has_value(); }
    QString undoLabel() const { return undo_ ? undo_->label : QString(); }
    QString redoLabel() const { return redo_ ? redo_->label : QString(); }
    void clear();

private:
    static std::optional<QImage> swap(std::optional<Step>& from, std::optional<Step>& to,
                                      const QImage& current);

    std::optional<Step> undo_;
    std::optional<Step> redo_;
};
