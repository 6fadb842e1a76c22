#include "drawsetup/core/drawoptions.h"

#include "datastore/dbhouse.h"

#include <optional>

namespace {

const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

std::optional<qint32> toInteger(const QString& text) {
    bool ok = false;
    const qint32 v = text.toInt(&ok, 10);
    return ok ? std::optional<qint32>(v) : std::nullopt;
}

} // namespace

QString OptionTexts::notAnInteger(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

DrawOptions LoadDrawOptions(Tdbhouse& db) {
    Query& q = db.qcx;
    q.setSql(QStringLiteral("select * from qtcsb "));
    q.open();
    DrawOptions o;
    if (!q.isEmpty()) {
        o.interval = QString::number(q.intField(QStringLiteral("cjjg")));
        o.rollInterval = QString::number(q.intField(QStringLiteral("gdjg")));
        o.playBackground = q.textField(QStringLiteral("sfbfback")) == kYes;
        o.playWinnerSound = q.textField(QStringLiteral("sfbfzj")) == kYes;
    }
    q.close();
    return o;
}

OptionsSaveResult SaveDrawOptions(Tdbhouse& db, const DrawOptions& options) {
    using Kind = OptionsSaveResult::Kind;
    if (options.interval.isEmpty())
        return {Kind::Refused, OptionTexts::kIntervalEmpty};
    if (options.rollInterval.isEmpty())
        return {Kind::Refused, OptionTexts::kRollIntervalEmpty};
    const auto cjjg = toInteger(options.interval);
    if (!cjjg)
        return {Kind::ConversionFailed, OptionTexts::notAnInteger(options.interval)};
    const auto gdjg = toInteger(options.rollInterval);
    if (!gdjg)
        return {Kind::ConversionFailed, OptionTexts::notAnInteger(options.rollInterval)};

    Query& q = db.qup;
    q.setSql(
        QStringLiteral("update qtcsb set cjjg= :cjjg ,gdjg= :gdjg,sfbfback= :t3,sfbfzj= :t4 "));
    q.setParam(QStringLiteral("cjjg"), *cjjg);
    q.setParam(QStringLiteral("gdjg"), *gdjg);
    q.setParam(QStringLiteral("t3"), options.playBackground ? kYes : kNo);
    q.setParam(QStringLiteral("t4"), options.playWinnerSound ? kYes : kNo);
    q.execSql();
    return {Kind::Saved, OptionTexts::kSaved};
}
