#include "datastore/dbsession.h"

DbSession::DbSession()
    : qcx(adoacccon, QStringLiteral("qcx")), qup(adoacccon, QStringLiteral("qup")),
      qdel(adoacccon, QStringLiteral("qdel")), qgd(adoacccon, QStringLiteral("qgd")),
      qzj(adoacccon, QStringLiteral("qzj")), qzjmx(adoacccon, QStringLiteral("qzjmx")),
      qzf(adoacccon, QStringLiteral("qzf")), q8(adoacccon, QStringLiteral("q8")),
      q1(adoacccon, QStringLiteral("q1")), pzcx(adoacccon, QStringLiteral("pzcx")),
      qyyc(adoacccon, QStringLiteral("qyyc")), qpd(adoacccon, QStringLiteral("qpd")),
      qins(adoacccon, QStringLiteral("qins")), qwj(adoacccon, QStringLiteral("qwj")),
      adoins(adoacccon, QStringLiteral("adoins")), qedit(adoacccon, QStringLiteral("qedit")),
      qlog(adoacccon, QStringLiteral("qlog")) {
}
