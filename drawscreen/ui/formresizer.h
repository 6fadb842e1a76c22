#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

// Scales the draw screen's controls with its size: records every control's
// bounds and font size for one window size, and on a resize sets each to the
// recorded value times the width and height ratios (fonts by the height ratio,
// held to 8..48). Controls that fill the window are left to their own layout.
class FormResizer {
public:
    static constexpr int kMinFontSize = 8;
    static constexpr int kMaxFontSize = 48;

    void record(QWidget* form, const QList<QWidget*>& controls);
    void rescale(const QSize& current);
    // Re-records one control after its recorded layout changed.
    void update(QWidget* control);
    QSize recordedSize() const { return m_formSize; }

private:
    struct Saved {
        QPointer<QWidget> widget;
        QRect bounds;
        qreal pointSize = -1;
        int pixelSize = -1;
    };
    Saved save(QWidget* w) const;
    QList<Saved> m_saved;
    QSize m_formSize;
};
