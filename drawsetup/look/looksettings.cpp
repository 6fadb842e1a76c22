#include "drawsetup/look/looksettings.h"

#include "datastore/dbhouse.h"

#include <optional>

namespace {

std::optional<qint32> toInteger(const QString& text) {
    bool ok = false;
    const qint32 v = text.toInt(&ok, 10);
    return ok ? std::optional<qint32>(v) : std::nullopt;
}

QString number(const Query& q, const char* column) {
    return QString::number(q.intField(QLatin1String(column)));
}

} // namespace

LookFields LoadLook(Tdbhouse& db) {
    Query& q = db.qcx;
    q.setSql(QStringLiteral("select * from ztb "));
    q.open();
    LookFields f;
    if (!q.isEmpty()) {
        f.ztdx = number(q, "ztdx");
        f.ztlx = q.textField(QStringLiteral("ztlx"));
        f.ztys = static_cast<int>(q.intField(QStringLiteral("ztys")));
        f.title.btmc = q.textField(QStringLiteral("btmc"));
        f.title.leftr = number(q, "leftr");
        f.title.topr = number(q, "topr");
        f.frame.zpleft = number(q, "zpleft");
        f.frame.zptop = number(q, "zptop");
        f.frame.zpcd = number(q, "zpcd");
        f.frame.zpkd = number(q, "zpkd");
        f.stretch = q.intField(QStringLiteral("sflx")) == 1;
        f.zppath = q.textField(QStringLiteral("zppath"));
    }
    q.close();
    return f;
}

LookSaveResult SaveLook(Tdbhouse& db, const LookFields& f) {
    using Kind = LookSaveResult::Kind;
    if (f.ztdx.isEmpty())
        return {Kind::Refused, LookTexts::kSizeEmpty};
    if (f.ztlx.isEmpty())
        return {Kind::Refused, LookTexts::kFontEmpty};

    // Every number is converted before the statement runs, in the order the
    // statement takes them.
    const std::pair<const char*, const QString*> numbers[] = {
        {"ztdx", &f.ztdx},           {"leftr", &f.title.leftr}, {"topr", &f.title.topr},
        {"zpleft", &f.frame.zpleft}, {"zptop", &f.frame.zptop}, {"zpcd", &f.frame.zpcd},
        {"zpkd", &f.frame.zpkd}};
    Query& q = db.qins;
    q.setSql(QStringLiteral(
        "update ztb set ztdx= :ztdx,ztlx= :ztlx,ztys= :ztys,btmc= :btmc,leftr= :leftr,"
        "topr= :topr,zpleft= :zpleft,zptop= :zptop,zpcd= :zpcd,zpkd= :zpkd,sflx= :sflx,"
        "zppath= :zppath "));
    for (const auto& [column, text] : numbers) {
        const auto v = toInteger(*text);
        if (!v)
            return {Kind::ConversionFailed, LookTexts::notAnInteger(*text)};
        q.setParam(QLatin1String(column), *v);
    }
    q.setParam(QStringLiteral("ztlx"), f.ztlx);
    q.setParam(QStringLiteral("ztys"), f.ztys);
    q.setParam(QStringLiteral("btmc"), f.title.btmc);
    q.setParam(QStringLiteral("sflx"), f.stretch ? 1 : 0);
    q.setParam(QStringLiteral("zppath"), f.zppath);
    q.execSql();
    return {Kind::Saved, LookTexts::kSaved};
}
