#pragma once

#include <QRect>
#include <QString>
#include <QVector>

// Where the sign-in wall's parts go: the faces of everyone checked in, the
// newest large with its welcome line, and the count. It takes the part of
// the photo frame that is clear of what must stay in sight (the title, the
// start button, the trophy), so it never covers them.
//
// In a wide area the newest stands at the left and the others fill a grid on
// the right; in a tall one the newest is on top. The grid takes the largest
// square cells that hold everyone; when even the smallest cells cannot hold
// everyone, the latest arrivals that fit are shown.
struct SigninWallLayout {
    static inline const QString kWelcome = QStringLiteral("欢迎 %1");
    static inline const QString kCount = QStringLiteral("已签到 %1 人");
    static QString welcomeText(const QString& name) { return kWelcome.arg(name); }
    static QString countText(int people) { return kCount.arg(people); }

    QRect area;     // the part of the frame the wall uses; empty: no room
    QRect countBox; // "已签到 N 人"
    int countPixels = 0;
    QRect bigPhoto;   // the newest arrival; empty when nobody came yet
    QRect welcomeBox; // "欢迎 <name>" under it
    int welcomePixels = 0;
    QVector<QRect> cells; // the others, oldest shown first
    int gap = 0;

    // The wall in `frame` for `people` arrivals, clear of every rectangle of
    // `keepClear` (screen coordinates, like the frame).
    static SigninWallLayout of(const QRect& frame, const QVector<QRect>& keepClear, int people);

    // The largest rectangle inside `within` that meets none of `keepClear`.
    static QRect clearPart(const QRect& within, const QVector<QRect>& keepClear);

    // Every rectangle the wall paints into.
    QVector<QRect> parts() const;
};
