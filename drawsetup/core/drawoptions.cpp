#include "drawsetup/core/drawoptions.h"

#include "datastore/optionsstore.h"
#include "datastore/settingsstore.h"
#include "datastore/transaction.h"
#include "drawsetup/core/integertext.h"

#include <optional>

QString OptionTexts::notAnInteger(const QString& text) {
    return QStringLiteral("“%1”不是有效的整数！").arg(text);
}

QStringList OptionTexts::outOfRange(qint64 cjjg, qint64 gdjg) {
    QStringList lines;
    if (cjjg < kIntervalMin || cjjg > kIntervalMax)
        lines << QStringLiteral("自动停止的间隔时间是 %1 秒，应在 %2 到 %3 秒之间。")
                     .arg(cjjg)
                     .arg(kIntervalMin)
                     .arg(kIntervalMax);
    if (gdjg < kRollIntervalMin || gdjg > kRollIntervalMax)
        lines << QStringLiteral("滚动间隔是 %1 毫秒，应在 %2 到 %3 毫秒之间。")
                     .arg(gdjg)
                     .arg(kRollIntervalMin)
                     .arg(kRollIntervalMax);
    return lines;
}

DrawOptions LoadDrawOptions(DbSession& db) {
    DrawOptions o;
    if (const std::optional<DrawTiming> t = OptionsStore(db).load()) {
        o.interval = QString::number(t->cjjg);
        o.rollInterval = QString::number(t->gdjg);
        o.playBackground = t->playBackground;
        o.playWinnerSound = t->playWinnerSound;
    }
    o.untargetableFinish = SettingsStore(db).flag(SettingKeys::kUntargetableFinish, false);
    return o;
}

OptionsSaveResult SaveDrawOptions(DbSession& db, const DrawOptions& options) {
    using Kind = OptionsSaveResult::Kind;
    if (options.interval.isEmpty())
        return {Kind::Refused, OptionTexts::kIntervalEmpty};
    if (options.rollInterval.isEmpty())
        return {Kind::Refused, OptionTexts::kRollIntervalEmpty};
    const auto cjjg = ParseInteger(options.interval);
    if (!cjjg)
        return {Kind::ConversionFailed, OptionTexts::notAnInteger(options.interval)};
    const auto gdjg = ParseInteger(options.rollInterval);
    if (!gdjg)
        return {Kind::ConversionFailed, OptionTexts::notAnInteger(options.rollInterval)};
    if (*cjjg < OptionTexts::kIntervalMin || *cjjg > OptionTexts::kIntervalMax)
        return {Kind::Refused, OptionTexts::kIntervalRange};
    if (*gdjg < OptionTexts::kRollIntervalMin || *gdjg > OptionTexts::kRollIntervalMax)
        return {Kind::Refused, OptionTexts::kRollIntervalRange};

    Transaction tx(db);
    OptionsStore(db).save({*cjjg, *gdjg, options.playBackground, options.playWinnerSound});
    SettingsStore(db).setFlag(SettingKeys::kUntargetableFinish, options.untargetableFinish);
    tx.commit();
    return {Kind::Saved, OptionTexts::kSaved};
}
