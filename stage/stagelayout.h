#pragma once

#include "datastore/lookstore.h"

#include <QFont>
#include <QString>

// The draw screen's design (the window as designed, 995×720, in which the
// look's positions are stored) and the fonts its title and caption take.
// StageGeometry lays the stage out from these. No widgets.
struct StageLayout {
    static constexpr int kDesignWidth = 995;
    static constexpr int kDesignHeight = 720;
    static constexpr int kTrophyOffset = 882; // trophy x = frame x + this
    static constexpr int kTitleBoxWidth = 777;
    static constexpr int kTitleBoxHeight = 54;
    static constexpr int kMargin = 9; // max(4, width / 100) at the design width

    // The font of title and caption as stored: bold, CJK glyphs from a font
    // with real bold faces.
    static QFont lookFont(const Look& look);
    // The families the stage draws its title and caption with: the stored
    // one first when it is installed and has a real bold face, else a CJK
    // font that has one (Noto Sans CJK), so bold text stays bold.
    static QStringList stageFamilies(const QString& stored);
    // The largest font size (points) at which the title still fits the
    // design width in one line and stays lower than a quarter of the screen.
    static int largestTitleSize(const Look& look);
    // The title shown when the stored one is empty.
    static QString defaultTitle() { return QStringLiteral("Tavro软件公司年终大会抽奖活动"); }
};
