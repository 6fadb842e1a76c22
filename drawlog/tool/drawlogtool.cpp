// drawlog verify <installation folder> [<head hash>]
// drawlog show <installation folder>
// drawlog export <installation folder> <file.csv|file.xlsx|file.pdf>
//
// verify prints "ok <entries> <head hash>" and exits 0 when every entry of the
// draw log is sound, replaying it gives the stored results and the triggers
// that keep the entries are there; otherwise it names the first bad entry (or
// the results that differ, or each trigger that is gone) and exits 1. Given a
// head hash read out at the event (whole or its first 12 digits or more), it
// also tells which entry that was and how many came after it (exit 1 when no
// entry has it).
//
// Every command only reads: the database may be a write-protected copy in a
// folder that takes no files.
#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/drawlogstore.h"
#include "datastore/startup.h"
#include "drawlog/core/drawlogcheck.h"
#include "drawlog/core/winnersexport.h"
#include "installpaths/paths.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

int usage(QTextStream& err) {
    err << "usage: drawlog verify <installation folder> [<head hash or its first 12+ digits>]\n"
           "       drawlog show <installation folder>\n"
           "       drawlog export <installation folder> <file.csv|file.xlsx|file.pdf>\n";
    return 2;
}

int verify(DbSession& db, const QString& head, QTextStream& out) {
    const DrawLogReport r = DrawLogCheck::run(db, head);
    if (!r.ok) {
        if (r.badEntry > 0)
            out << "bad entry " << r.badEntry << ": " << r.problem << "\n";
        else if (!r.problem.isEmpty())
            out << "bad results after entry " << r.entries << ": " << r.problem << "\n";
        for (const QString& trigger : r.missingGuards)
            out << "missing trigger " << trigger
                << ": the log's entries can be changed or deleted in place\n";
        return 1;
    }
    out << "ok " << r.entries << " " << r.head << "\n";
    if (head.isEmpty())
        return 0;
    if (r.headAt == 0) {
        out << "head " << head << " is not in the log\n";
        return 1;
    }
    out << "head " << head << " is entry " << r.headAt << "; " << r.entries - r.headAt
        << " entries came after it\n";
    return 0;
}

int show(DbSession& db, QTextStream& out) {
    out << "seq\tat\tevent\tprize\ttpid\tname\teligible\teligible_sha256\tprogram\thash\tdetail\n";
    for (const DrawLogEntry& e : DrawLogStore(db).entries())
        out << e.seq << '\t' << e.at << '\t' << e.event << '\t' << e.prize << '\t' << e.tpid << '\t'
            << e.name << '\t' << e.eligible << '\t' << e.eligibleSha256 << '\t' << e.program << '\t'
            << e.hash << '\t' << e.detail << '\n';
    return 0;
}

int exportTo(DbSession& db, const QString& file, QTextStream& out, QTextStream& err) {
    QString why;
    if (!WinnersExport::write(db, file, &why)) {
        err << "drawlog: " << why << "\n";
        return 1;
    }
    out << file << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // No window is ever shown: the PDF needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return usage(err);
    const QString command = args[1];
    const bool known = (command == QLatin1String("verify") && args.size() <= 4) ||
                       (command == QLatin1String("show") && args.size() == 3) ||
                       (command == QLatin1String("export") && args.size() == 4);
    if (!known)
        return usage(err);
    if (command == QLatin1String("verify") && args.size() == 4) {
        const QString problem = DrawLogCheck::headProblem(args[3]);
        if (!problem.isEmpty()) {
            err << "drawlog: " << problem << "\n";
            return 2;
        }
    }
    Database database;
    DbSession& db = database.session();
    QString why;
    if (!OpenDrawDatabaseReadOnly(db, Paths::withTrailingSeparator(args[2]), &why)) {
        err << "data error: " << why << "\n";
        return 2;
    }
    try {
        if (command == QLatin1String("verify"))
            return verify(db, args.size() == 4 ? args[3] : QString(), out);
        if (command == QLatin1String("show"))
            return show(db, out);
        return exportTo(db, args[3], out, err);
    } catch (const DbError& e) {
        err << "data error: " << e.message() << "\n";
        return 2;
    }
}
