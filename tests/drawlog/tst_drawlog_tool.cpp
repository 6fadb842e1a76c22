// The drawlog tool as an organiser runs it after the event, on a real
// installation: verify, show, and the winners exported to CSV (read back
// here), xlsx (opened by a second reader, openpyxl) and PDF (pages and text
// read by poppler's pdfinfo, pdftotext and pdfimages).
#include "datastore/winnerstore.h"
#include "drawlog/core/drawlogcheck.h"
#include "drawlog/core/winnersheet.h"
#include "tests/drawlog/logfixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace LogFixtures;

namespace {

// 1 + 2 + 13 = 16 places for a 16-photo roster. Drawing 16 fills every place and gives 1 + 16 × 2
// = 33 entries, the count the exports state.
const QVector<PrizeDef> kPrizes = {
    {"特等奖", 1, "汽车"}, {"一等奖", 2, "电脑"}, {"二等奖", 13, "手机"}};
// Two names that stress the exports: one holds a comma and double quotes, the other starts with
// '=' as a formula would.
const QString kQuoted = QStringLiteral("张三,\"小\"");
const QString kFormula = QStringLiteral("=1+2");

// code stays -1 when the process timed out or did not exit normally, so a test comparing it with
// 0, 1 or 2 fails.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Waits up to two minutes. On a timeout it returns code -1 with empty output.
Run run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    // An exit code counts only after a normal exit; a crash is reported as -1.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Runs the tool whose path the DRAWLOG_TOOL macro gives.
Run tool(const QStringList& args) {
    return run(QStringLiteral(DRAWLOG_TOOL), args);
}

// RFC 4180 records.
QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote. A single quote ends the quoted
            // part, and any text after it keeps joining the same field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << field, field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << field, field.clear();
            rows << row, row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

// With Unicode properties, \s also matches the ideographic space in the PDF card text. Removing
// every space lets comparisons ignore how pdftotext lays out columns.
QString squeezed(QString s) {
    static const QRegularExpression space(QStringLiteral("\\s"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return s.remove(space);
}

// Debian's own interpreter, which has python3-openpyxl.
QString python() {
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
               ? QStringLiteral("/usr/bin/python3")
               : QStringLiteral("python3");
}

// The text an export holds, whatever its kind: the CSV itself, every cell of
// the workbook (read by openpyxl), every page of the PDF (pdftotext).
QString exportedText(const QString& file) {
    if (file.endsWith(".csv")) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    if (file.endsWith(".xlsx"))
        return run(python(), {"-c",
                              "import sys, openpyxl\n"
                              "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                              "for r in ws.iter_rows(values_only=True):\n"
                              "    print('\\t'.join('' if c is None else str(c) for c in r))",
                              file})
            .out;
    return run("pdftotext", {"-layout", file, "-"}).out;
}

// A folder on a file system of its own, mounted read-only once `fill` has
// put its files there (root writes any file whose mode forbids it, so only a
// read-only mount shows what a notary's write-protected copy does).
class ReadOnlyFolder {
public:
    // Mounts a 16 MB tmpfs over the temporary directory, which needs privileges. m_mounted becomes
    // true only when mount exits with 0, so the destructor unmounts only what was mounted.
    bool mount() {
        QProcess m;
        m.start("mount", {"-t", "tmpfs", "-o", "size=16m", "tmpfs", m_tmp.path()});
        m_mounted =
            m.waitForFinished(10000) && m.exitStatus() == QProcess::NormalExit && m.exitCode() == 0;
        return m_mounted;
    }
    // Files become 0444 and dat becomes 0555, then the mount is remounted read-only. The result
    // reports only whether the remount succeeded.
    bool protect() {
        for (const QFileInfo& f : QDir(path() + "dat").entryInfoList(QDir::Files))
            QFile::setPermissions(f.filePath(),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther); // 0444
        QFile::setPermissions(path() + "dat", QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther); // 0555
        return QProcess::execute("mount", {"-o", "remount,ro", m_tmp.path()}) == 0;
    }
    // Ends with a slash; callers append "dat" and the file names directly.
    QString path() const { return m_tmp.path() + "/"; }
    // The destructor body runs before m_tmp is destroyed. The lazy unmount therefore happens
    // before QTemporaryDir removes the directory.
    ~ReadOnlyFolder() {
        if (m_mounted)
            QProcess::execute("umount", {"-l", m_tmp.path()});
    }

private:
    QTemporaryDir m_tmp;
    bool m_mounted = false;
};

} // namespace

// Most export tests share one install built in initTestCase. verifyAndShow and the data-driven
// tests build their own when they need a different or changed database.
class TestDrawLogTool : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void verifyAndShow();
    void csvReadsBack();
    void xlsxOpensInASecondReader();
    void pdfSheetHasEveryWinnerWithTheHead();
    void readOnlyCopyIsAudited_data();
    void readOnlyCopyIsAudited();
    void missingTriggerFailsByName_data();
    void missingTriggerFailsByName();
    void headIsTakenByItsFirstDigits_data();
    void headIsTakenByItsFirstDigits();
    void exportsListVoidedWinners_data();
    void exportsListVoidedWinners();

private:
    // What every export must list: per prize in drawing order, the winners
    // in the order drawn, with the photo number the log holds.
    struct Expected {
        QString prize;
        int place;
        qint64 tpid;
        QString name;
        QString goods;
    };
    // Builds the list from the log and the stored records, independently of the tool, so the
    // exports are checked against data the tool did not produce.
    QVector<Expected> expected();
    QString folder() const { return m_inst->dir(); }

    // m_head is that install's head, read in initTestCase. The exports must print it.
    std::unique_ptr<TestInstall> m_inst;
    QString m_head;
};

// The first two roster names are replaced before drawing. Since all 16 are drawn, both end up
// among the winners whatever the draw order.
void TestDrawLogTool::initTestCase() {
    m_inst = std::make_unique<TestInstall>();
    QVERIFY(m_inst->isValid());
    prepare(*m_inst, 16, kPrizes);
    const QVector<RosterRow> roster = RosterStore(m_inst->db()).list();
    RosterStore(m_inst->db()).rename(roster[0].iid, kQuoted);
    RosterStore(m_inst->db()).rename(roster[1].iid, kFormula);
    QCOMPARE(draw(m_inst->db(), 16).size(), 16);
    m_head = DrawLogCheck::run(m_inst->db()).head;
}

// Each winner entry's detail.record links a record iid to the photo number the log holds. Then,
// prize by prize in kPrizes order, matching records are numbered 1, 2, … in the order records()
// returns them. A record with no winner entry gets photo number 0.
QVector<TestDrawLogTool::Expected> TestDrawLogTool::expected() {
    QHash<qint64, qint64> tpidOf;
    for (const DrawLogEntry& e : entries(m_inst->db()))
        if (e.event == DrawLogEvents::kWinner)
            tpidOf.insert(QJsonDocument::fromJson(e.detail.toUtf8())["record"].toInteger(), e.tpid);
    QVector<Expected> list;
    const QVector<WinnerRow> records = WinnerStore(m_inst->db()).records();
    for (const PrizeDef& p : kPrizes) {
        int place = 0;
        for (const WinnerRow& r : records)
            if (r.mc == p.mc)
                list.push_back({r.mc, ++place, tpidOf.value(r.iid), r.xm, r.zxnr});
    }
    return list;
}

// Three winners over 2 + 3 places give 7 entries. "ok 7 <head>" is the whole output of a plain
// verify.
void TestDrawLogTool::verifyAndShow() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 8, {{"一等奖", 2, "电脑"}, {"二等奖", 3, "手机"}});
    draw(inst.db(), 3);
    const QString head = DrawLogCheck::run(inst.db()).head;
    Run r = tool({"verify", inst.dir()});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("ok 7 %1\n").arg(head));
    // The head is accepted in uppercase. With a head given, the output ends by placing it in the
    // log.
    r = tool({"verify", inst.dir(), head.toUpper()});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.endsWith(QStringLiteral("is entry 7; 0 entries came after it\n")),
             qPrintable(r.out));

    r = tool({"show", inst.dir()});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // A header line plus one line per entry (7) gives 8 lines. Column 3 is the event, and column
    // 10 holds each entry's hash, the last one equal to the head.
    QCOMPARE(lines.size(), 8);
    QVERIFY(lines[0].startsWith("seq\tat\tevent"));
    QVERIFY(lines[2].startsWith("2\t"));
    QCOMPARE(lines[2].split('\t')[2], QStringLiteral("start"));
    QCOMPARE(lines[7].split('\t')[9], head);

    tamper(inst, "update vanteo_drawlog set name='别人' where seq=3");
    r = tool({"verify", inst.dir()});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.startsWith("bad entry 3: "), qPrintable(r.out));
    // Putting the first winner's name back from cjjlmxb makes the chain pass again. The extra
    // record added next is then the only fault.
    tamper(inst, "update vanteo_drawlog set name=(select xm from cjjlmxb where iid=1) where "
                 "seq=3");
    tamper(inst, "insert into cjjlmxb(mc,xm,pzpath,zxnr) values('二等奖','某人','x','手机')");
    r = tool({"verify", inst.dir()});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.startsWith("bad results after entry 7: winner record"), qPrintable(r.out));

    // folder() is the shared install. A full-length head that matches no entry gives code 1.
    QCOMPARE(tool({"verify", folder(), QString(64, 'a')}).code, 1); // not in the log
    // Missing arguments, such as no folder or an export without an output file, give code 2.
    QCOMPARE(tool({"verify"}).code, 2);
    QCOMPARE(tool({"export", folder()}).code, 2);
    // A folder that does not exist gives code 2 and a data error on stderr.
    const Run missing = tool({"verify", inst.dir() + "nowhere"});
    QCOMPARE(missing.code, 2);
    QVERIFY2(missing.err.contains("data error: "), qPrintable(missing.err));
    // An output file of an unknown kind is refused with code 1 and a message naming the three
    // supported kinds.
    const Run unknown = tool({"export", folder(), inst.dir() + "w.txt"});
    QCOMPARE(unknown.code, 1);
    QVERIFY(unknown.err.contains("csv, xlsx or pdf"));
}

// The file must start with the UTF-8 byte-order mark, which is skipped before parsing. It holds a
// header, 16 winner rows, a blank record and the head row.
void TestDrawLogTool::csvReadsBack() {
    const QString file = folder() + QStringLiteral("中奖名单.csv");
    const Run r = tool({"export", folder(), file});
    QCOMPARE(r.code, 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
    const QVector<Expected> want = expected();
    QCOMPARE(rows.size(), 1 + want.size() + 2);
    QCOMPARE(rows[0],
             QStringList({"奖项名称", "序号", "照片编号", "中奖姓名", "奖品内容", "中奖时间"}));
    QStringList names;
    for (int i = 0; i < want.size(); ++i) {
        const QStringList& row = rows[i + 1];
        QCOMPARE(row.size(), 6);
        QCOMPARE(row[0], want[i].prize);
        QCOMPARE(row[1].toInt(), want[i].place);
        QCOMPARE(row[2].toLongLong(), want[i].tpid);
        QCOMPARE(row[4], want[i].goods);
        QVERIFY(QDateTime::fromString(row[5], "yyyy-MM-dd HH:mm:ss").isValid());
        names << row[3];
        // In the CSV, a name that starts with '=' is written with a leading apostrophe; every
        // other name comes back unchanged.
        QCOMPARE(row[3], want[i].name == kFormula ? "'" + kFormula : want[i].name);
    }
    QVERIFY(names.contains(kQuoted)); // a comma and quotes come back whole
    QCOMPARE(rows[1 + want.size()], QStringList({""}));
    const QStringList last = rows.last();
    QCOMPARE(last[0], QStringLiteral("抽奖记录校验码"));
    QCOMPARE(last[1], m_head);
    QCOMPARE(last[2], QStringLiteral("共 33 条记录，校验通过"));
}

void TestDrawLogTool::xlsxOpensInASecondReader() {
    const QString file = folder() + QStringLiteral("中奖名单.xlsx");
    QCOMPARE(tool({"export", folder(), file}).code, 0);
    // openpyxl dumps the sheet names and every cell value as JSON. Numbers and strings keep their
    // types, so the test can tell them apart.
    const Run read = run(python(), {"-c",
                                    "import json, sys, openpyxl\n"
                                    "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                                    "ws = wb[wb.sheetnames[0]]\n"
                                    "rows = [list(r) for r in ws.iter_rows(values_only=True)]\n"
                                    "print(json.dumps({'sheets': wb.sheetnames, 'rows': rows}))",
                                    file});
    QVERIFY2(read.code == 0, qPrintable(read.err));
    const QJsonObject book = QJsonDocument::fromJson(read.out.toUtf8()).object();
    QCOMPARE(book["sheets"].toArray(), QJsonArray({"中奖名单"}));
    const QJsonArray rows = book["rows"].toArray();
    const QVector<Expected> want = expected();
    // Laid out like the CSV: a header, 16 winners, a blank row, then the head row at index 1 + 16
    // + 1.
    QCOMPARE(rows.size(), 1 + want.size() + 2);
    QCOMPARE(rows[0].toArray(),
             QJsonArray({"奖项名称", "序号", "照片编号", "中奖姓名", "奖品内容", "中奖时间"}));
    for (int i = 0; i < want.size(); ++i) {
        const QJsonArray row = rows[i + 1].toArray();
        QCOMPARE(row[0].toString(), want[i].prize);
        QVERIFY(row[1].isDouble()); // numbers stay numbers
        QCOMPARE(row[1].toInteger(), want[i].place);
        QCOMPARE(row[2].toInteger(), want[i].tpid);
        QCOMPARE(row[3].toString(), want[i].name); // text cells are never formulas
        QCOMPARE(row[4].toString(), want[i].goods);
        QVERIFY(!row[5].toString().isEmpty());
    }
    const QJsonArray head = rows[1 + want.size() + 1].toArray();
    QCOMPARE(head[0].toString(), QStringLiteral("抽奖记录校验码"));
    QCOMPARE(head[1].toString(), m_head);
    QCOMPARE(head[2].toString(), QStringLiteral("共 33 条记录，校验通过"));
}

// Reads the PDF back page by page and checks the page count, each page's head and page number, the
// prize headings, every winner's card and one image per winner.
void TestDrawLogTool::pdfSheetHasEveryWinnerWithTheHead() {
    const QString file = folder() + QStringLiteral("中奖名单.pdf");
    QCOMPARE(tool({"export", folder(), file}).code, 0);
    const Run info = run("pdfinfo", {file});
    QCOMPARE(info.code, 0);
    // Four cards a row: the first two prizes and the first row of the third
    // fill page one; the third prize goes on over page two.
    QVERIFY2(info.out.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info.out));
    QStringList pages;
    for (int p = 1; p <= 2; ++p) {
        // -f and -l both set to p extract a single page, so each check applies to its own page.
        const Run text = run("pdftotext", {"-layout", "-f", QString::number(p), "-l",
                                           QString::number(p), file, "-"});
        QCOMPARE(text.code, 0);
        pages << squeezed(text.out);
    }
    for (int p = 0; p < 2; ++p) {
        // Every page carries the head and its own "page n of 2" text.
        QVERIFY(pages[p].contains(QStringLiteral("抽奖记录校验码") + m_head));
        QVERIFY(pages[p].contains(QStringLiteral("第%1/2页").arg(p + 1)));
    }
    QVERIFY(pages[0].contains(QStringLiteral("特等奖奖品：汽车共1人")));
    QVERIFY(pages[0].contains(QStringLiteral("一等奖奖品：电脑共2人")));
    QVERIFY(pages[1].contains(QStringLiteral("二等奖奖品：手机共13人（续）")));
    const QVector<Expected> want = expected();
    for (const Expected& w : want) {
        // The card line for each winner gives its place and photo number. Squeezing both sides
        // lets the full-width space in the card match whatever spacing pdftotext produces.
        const QString card =
            squeezed(QStringLiteral("第 %1 位　照片编号 %2").arg(w.place).arg(w.tpid));
        QVERIFY2((pages[0] + pages[1]).contains(card), qPrintable(card));
        QVERIFY2((pages[0] + pages[1]).contains(squeezed(w.name)), qPrintable(w.name));
    }
    const Run images = run("pdfimages", {"-list", file});
    QCOMPARE(images.code, 0);
    // pdfimages -list prints two header lines and then one line per image, so 2 + 16 lines.
    QCOMPARE(images.out.split('\n', Qt::SkipEmptyParts).size(), 2 + want.size()); // a photo each
}

// Eight rows: journal and WAL copies, each checked by verify and by the three exports.
void TestDrawLogTool::readOnlyCopyIsAudited_data() {
    QTest::addColumn<bool>("wal");
    QTest::addColumn<QString>("command");
    for (const bool wal : {false, true})
        for (const char* command : {"verify", "csv", "xlsx", "pdf"})
            QTest::addRow("%s %s", wal ? "wal" : "journal", command) << wal << command;
}

// A notary's copy: the database file 0444 in a folder 0555 on a read-only
// file system. A copy made while the draw screen had a WAL database open
// holds its newest commits in the -wal beside it; they count too.
void TestDrawLogTool::readOnlyCopyIsAudited() {
    QFETCH(bool, wal);
    QFETCH(QString, command);
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 8, {{"一等奖", 2, "电脑"}, {"二等奖", 3, "手机"}});
    // WAL mode is switched on before drawing, so the draws' commits sit in the -wal file. Its size
    // is checked while the install is still open.
    if (wal)
        inst.exec("pragma journal_mode=wal");
    draw(inst.db(), 3);
    const DrawLogReport live = DrawLogCheck::run(inst.db());
    QVERIFY(live.ok);

    ReadOnlyFolder copy;
    // Without the right to mount, the read-only case cannot be set up, so the row is skipped
    // instead of failing.
    if (!copy.mount())
        QSKIP("no file system can be mounted here");
    QVERIFY(QDir().mkpath(copy.path() + "dat"));
    QVERIFY(QFile::copy(inst.dbFile(), copy.path() + "dat/dzxcb.mdb"));
    if (wal) {
        QVERIFY(QFileInfo(inst.dbFile() + "-wal").size() > 0);
        QVERIFY(QFile::copy(inst.dbFile() + "-wal", copy.path() + "dat/dzxcb.mdb-wal"));
    }
    QVERIFY(copy.protect());
    // The file list is taken after protecting the copy. It must be identical once the tool has
    // run, so the tool must not create, delete or need any file beside the copy.
    const QStringList before = QDir(copy.path() + "dat").entryList(QDir::Files);

    // The export is written outside the read-only mount.
    QTemporaryDir out;
    if (command == "verify") {
        const Run r = tool({"verify", copy.path(), live.head});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        // Verify prints "ok" with the live entry count and head. Text about where the given head
        // sits follows.
        QVERIFY(r.out.startsWith(QStringLiteral("ok %1 %2\n").arg(live.entries).arg(live.head)));
    } else {
        const QString file = out.filePath("中奖名单." + command);
        const Run r = tool({"export", copy.path(), file});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString text = exportedText(file);
        // Squeezed because a PDF or workbook may split or pad the 64 digits.
        QVERIFY2(squeezed(text).contains(live.head), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("共 %1 条记录，校验通过").arg(live.entries)));
    }
    QCOMPARE(QDir(copy.path() + "dat").entryList(QDir::Files), before);
}

// A guard can be dropped, or replaced by a do-nothing trigger with the same name. Both rows must
// be reported, so the check looks at more than the trigger's name.
void TestDrawLogTool::missingTriggerFailsByName_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("update guard dropped") << "drop trigger vanteo_drawlog_kept_update"
                                          << "vanteo_drawlog_kept_update";
    QTest::newRow("delete guard dropped") << "drop trigger vanteo_drawlog_kept_delete"
                                          << "vanteo_drawlog_kept_delete";
    QTest::newRow("update guard made harmless")
        << "drop trigger vanteo_drawlog_kept_update; create trigger vanteo_drawlog_kept_update "
           "before update on vanteo_drawlog begin select 1; end"
        << "vanteo_drawlog_kept_update";
}

// The install verifies before the guard is touched, so code 1 afterwards comes from the guard
// alone. The tool prints one exact line, and the report lists only that trigger and names it in
// its summary.
void TestDrawLogTool::missingTriggerFailsByName() {
    QFETCH(QString, sql);
    QFETCH(QString, trigger);
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 6, {{"一等奖", 2, "电脑"}});
    draw(inst.db(), 2);
    QCOMPARE(tool({"verify", inst.dir()}).code, 0);
    inst.exec(sql);
    const Run r = tool({"verify", inst.dir()});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QStringLiteral("missing trigger %1: the log's entries can be changed or "
                                   "deleted in place\n")
                        .arg(trigger));
    const DrawLogReport report = DrawLogCheck::run(inst.db());
    QVERIFY(!report.ok);
    QCOMPARE(report.missingGuards, QStringList{trigger});
    QVERIFY2(report.summary().contains(trigger), qPrintable(report.summary()));
}

// Two winners over one prize give 1 + 2 × 2 = 5 entries, hence "is entry 5". The tool accepts the
// first 12 digits of the head or more, rejects 11 as a usage error (code 2), and reports 12 digits
// that match no entry with code 1.
void TestDrawLogTool::headIsTakenByItsFirstDigits_data() {
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("wrong");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    QTest::newRow("12 digits") << 12 << false << 0 << "is entry 5; 0 entries came after it";
    QTest::newRow("20 digits") << 20 << false << 0 << "is entry 5; 0 entries came after it";
    QTest::newRow("all 64") << 64 << false << 0 << "is entry 5; 0 entries came after it";
    QTest::newRow("11 digits") << 11 << false << 2 << "give at least the first 12 digits";
    QTest::newRow("12 wrong digits") << 12 << true << 1 << "is not in the log";
}

void TestDrawLogTool::headIsTakenByItsFirstDigits() {
    QFETCH(int, digits);
    QFETCH(bool, wrong);
    QFETCH(int, code);
    QFETCH(QString, says);
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 6, {{"一等奖", 2, "电脑"}});
    draw(inst.db(), 2);
    // Upper case also exercises case-insensitive matching of the prefix.
    QString head = DrawLogCheck::run(inst.db()).head.left(digits).toUpper();
    if (wrong)
        head[11] = head[11] == '0' ? '1' : '0';
    const Run r = tool({"verify", inst.dir(), head});
    QCOMPARE(r.code, code);
    QVERIFY2((r.out + r.err).contains(says), qPrintable(r.out + r.err));
}

void TestDrawLogTool::exportsListVoidedWinners_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("csv") << "csv";
    QTest::newRow("xlsx") << "xlsx";
    QTest::newRow("pdf") << "pdf";
}

// A winner voided (absent, say) and the place drawn again: the export lists
// the voided one apart, with when they were drawn and when voided.
void TestDrawLogTool::exportsListVoidedWinners() {
    QFETCH(QString, kind);
    TestInstall inst;
    QVERIFY(inst.isValid());
    // Two draws fill the first prize. After the first winner is voided, three more draws give the
    // freed place again and fill the second prize.
    prepare(inst, 8, {{"一等奖", 2, "电脑"}, {"二等奖", 2, "手机"}});
    draw(inst.db(), 2);
    const WinnerRow gone = WinnerStore(inst.db()).records().first();
    QVERIFY(WinnerStore(inst.db()).voidWinner(gone.iid));
    draw(inst.db(), 3);
    QVector<DrawLogEntry> log = entries(inst.db());
    const auto voidEntry = std::find_if(log.cbegin(), log.cend(), [](const DrawLogEntry& e) {
        return e.event == DrawLogEvents::kVoid;
    });
    QVERIFY(voidEntry != log.cend());
    // The void time is formatted the way the sheet does, from the entry's ISO time with
    // milliseconds converted to local time, so the same text must appear in the export.
    const QString voidedAt = WinnerSheet::timeText(
        QDateTime::fromString(voidEntry->at, Qt::ISODateWithMs).toLocalTime());

    QTemporaryDir out;
    const QString file = out.filePath("中奖名单." + kind);
    QCOMPARE(tool({"export", inst.dir(), file}).code, 0);
    const QString text = exportedText(file);
    const QString flat = squeezed(text);
    // The voided section must come after the winners (index above 0). Everything before it counts
    // as the winners' list.
    const int section = flat.indexOf(WinnerSheet::voidedCaption());
    QVERIFY2(section > 0, qPrintable(text));
    const QString voided = flat.mid(section);
    QVERIFY2(voided.contains(squeezed(voidedAt)), qPrintable(voided));
    QVERIFY(voided.contains(gone.xm));
    QVERIFY(voided.contains(QStringLiteral("一等奖")));
    // Only the voided one is in the section, and the winners above it hold
    // everyone who won, the redrawn place included.
    for (const WinnerRow& r : WinnerStore(inst.db()).records()) {
        QVERIFY(r.xm != gone.xm);
        QVERIFY(!voided.contains(r.xm));
        QVERIFY(flat.left(section).contains(r.xm));
    }
    if (kind == "csv") {
        // The first character is dropped before parsing. After the caption come the voided
        // section's column row, the voided winner's row and a blank record.
        const QList<QStringList> rows = parseCsv(text.mid(1));
        const int at = rows.indexOf(QStringList{WinnerSheet::voidedCaption()});
        QVERIFY(at > 0);
        QCOMPARE(rows[at + 1], WinnerSheet::voidedColumns());
        QCOMPARE(rows[at + 2][2], gone.xm);
        QCOMPARE(rows[at + 2][5], voidedAt);
        // Column 5 holds when the voided winner was drawn, and column 6 when they were voided.
        QVERIFY(!rows[at + 2][4].isEmpty()); // when they had been drawn
        QCOMPARE(rows[at + 3], QStringList({""}));
    }
}

QTEST_GUILESS_MAIN(TestDrawLogTool)
#include "tst_drawlog_tool.moc"
