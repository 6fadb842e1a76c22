#pragma once

#include "drawlog/core/drawlogcheck.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class DbSession;

// One winner on the exported sheet.
struct SheetWinner {
    QString prize;
    int place = 0;   // 1..k within the prize, in the order drawn
    qint64 tpid = 0; // photo number; 0 when not known
    QString name;
    QString goods;
    QString photo; // the photo file
    QDateTime at;  // when recorded, local time; invalid for winners from before the log
};

// A winner whose record was voided (and whose place was drawn again), as the
// draw log holds it.
struct SheetVoided {
    QString prize;
    qint64 tpid = 0; // photo number the winner was drawn with; 0 when not known
    QString name;
    QString goods;
    QDateTime drawnAt;  // local time; invalid for winners from before the log
    QDateTime voidedAt; // local time
};

// The winners as the exports show them: per prize in drawing order, each
// prize's winners in the order drawn, with the draw log's head.
struct WinnerSheet {
    QString title; // the draw screen's title
    QVector<SheetWinner> winners;
    // Voided since the results were last cleared (a clear taken back brings
    // its voids back too), in the order voided.
    QVector<SheetVoided> voided;
    DrawLogReport log;
    QDateTime made; // local time of the reading

    // Reads records, prizes, roster and log in one transaction. Throws DbError.
    static WinnerSheet load(DbSession& db);

    // Column captions, and one winner's cells in that order.
    static QStringList columns();
    static QStringList cells(const SheetWinner& w);
    // The voided winners' section: its caption, columns and one row's cells.
    static QString voidedCaption();
    static QStringList voidedColumns();
    static QStringList voidedCells(const SheetVoided& v);
    // "抽奖记录校验码", and what goes with the head on every export: the
    // number of entries, or what checking the log found wrong.
    static QString headCaption();
    QString logNote() const;
    static QString timeText(const QDateTime& at);
};
