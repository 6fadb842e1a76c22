#pragma once

#include <QString>
#include <QStringList>

class DbSession;

// The timing and music switches of the draw screen, as the options page
// shows them (table qtcsb). Defaults are what the fields show before the page
// was first entered.
struct DrawOptions {
    QString interval = QStringLiteral("10");      // cjjg, seconds until the automatic stop
    QString rollInterval = QStringLiteral("100"); // gdjg, milliseconds between photos
    bool playBackground = true;                   // sfbfback
    bool playWinnerSound = true;                  // sfbfzj
    // The winner is picked at the press and the roll slows down to it
    // (a setting of our own, off unless chosen).
    bool untargetableFinish = false;
};

namespace OptionTexts {
inline const QString kIntervalEmpty = QStringLiteral("间隔时间不能为空！");
inline const QString kRollIntervalEmpty = QStringLiteral("滚动间隔时间不能为空！");
inline const QString kSaved = QStringLiteral("设置成功！");
// What the draw screen can honour: it stops by itself within an hour, and it
// shows at most one photo a frame and at least one every two seconds.
inline constexpr int kIntervalMin = 1, kIntervalMax = 3600;          // seconds
inline constexpr int kRollIntervalMin = 20, kRollIntervalMax = 2000; // milliseconds
inline const QString kIntervalRange = QStringLiteral("间隔时间必须是 1 到 3600 之间的整数（秒）！");
inline const QString kRollIntervalRange =
    QStringLiteral("滚动间隔必须是 20 到 2000 之间的整数（毫秒）！");
// The stored values the draw screen cannot honour, one line each; empty when
// both are in range.
QStringList outOfRange(qint64 cjjg, qint64 gdjg);
// The conversion error of a text that is not a 32-bit integer.
QString notAnInteger(const QString& text);
} // namespace OptionTexts

// The stored timing and music switches; a switch counts as on only when it is
// stored exactly as "Y".
// The untargetable finish comes from the suite's own settings.
// Throws DbError.
DrawOptions LoadDrawOptions(DbSession& db);

// The outcome of a save: the message to show and whether it reports an error.
struct OptionsSaveResult {
    enum class Kind { Saved, Refused, ConversionFailed };
    Kind kind = Kind::Refused;
    QString message;
};

// Checks the two intervals (empty, not a 32-bit integer, then out of range) before the one
// update of qtcsb runs; nothing is written when a check fails. Throws DbError.
OptionsSaveResult SaveDrawOptions(DbSession& db, const DrawOptions& options);
