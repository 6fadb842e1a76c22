#pragma once

#include "datastore/lookstore.h"
#include "stage/stagelayout.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Where everything on the draw screen goes for a stored look on a screen of
// a given size, with the title's and the caption's fitted text. The draw
// screen lays itself out from it and paints its title, caption and hint with
// StagePainter; the settings program's preview paints the same at its scale,
// so what the preview shows is what the hall sees.
//
// Positions are stored in design units (the window as designed, 995×720) and
// scale with the screen. The title keeps to its box and ends before the hint
// and the trophy: it takes a second line before it is made smaller, and is
// cut last. The caption is centred under the photo frame, above the bottom
// of the screen, and ends before the start button; its "(k/n)" always shows.
struct StageGeometry {
    static constexpr int kDesignWidth = StageLayout::kDesignWidth;
    static constexpr int kDesignHeight = StageLayout::kDesignHeight;
    static inline const QString kHint = QStringLiteral("点击奖杯查询中奖名单");

    QSize screen;
    int margin = 0;
    QRect frame;
    QRect trophy;
    QRect startButton;
    QRect hint;
    QFont hintFont;
    QRect title; // the title's lines, centred in this box
    QFont titleFont;
    QStringList titleLines;
    QRect caption;
    QFont captionFont;
    QString captionText;

    static StageGeometry of(const Look& look, const QSize& screen, const QString& caption);
    // Another caption on the same stage: only the caption is fitted again.
    void placeCaption(const QString& caption);

    // A square spot (plus `below` pixels for a line under it) by an edge of
    // the screen that covers none of the parts above, as large as fits up to
    // `largest`; empty when not even `smallest` fits anywhere.
    QRect freeSpot(int smallest, int largest, int below) const;

    // Screen pixels per design unit.
    qreal scaleX() const { return qreal(screen.width()) / kDesignWidth; }
    qreal scaleY() const { return qreal(screen.height()) / kDesignHeight; }

private:
    QFont m_captionFont; // as stored, scaled to the screen
};
