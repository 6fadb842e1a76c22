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

    bool canUndo() const { return m_undo.has_value(); }
    bool canRedo() const { return m_redo.has_value(); }
    QString undoLabel() const { return m_undo ? m_undo->label : QString(); }
    QString redoLabel() const { return m_redo ? m_redo->label : QString(); }
    void clear();

private:
    static std::optional<QImage> swap(std::optional<Step>& from, std::optional<Step>& to,
                                      const QImage& current);

    std::optional<Step> m_undo;
    std::optional<Step> m_redo;
};
