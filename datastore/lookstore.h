#pragma once

#include <QString>

#include <optional>

class DbSession;

// The look of the draw screen as stored (the one row of ztb), in the draw
// screen's design units.
struct Look {
    int ztdx = 40;   // font size (points) of title and prize caption
    QString ztlx;    // font name
    int ztys = 11;   // colour index 0..15 (yellow)
    QString btmc;    // title
    int leftr = 144; // title position
    int topr = 15;
    int zpleft = 130; // photo frame
    int zptop = 100;
    int zpcd = 791;
    int zpkd = 513;
    bool stretch = true; // photos smaller than the frame are enlarged to it
    QString zppath;      // picture behind the photos

    // The stored flag sflx: any value but 0 stretches.
    static bool stretchFromStored(qint64 sflx) { return sflx != 0; }
};

// Table ztb. Failures throw DbError.
class LookStore {
public:
    explicit LookStore(DbSession& db) : m_db(db) {}

    // The stored look; nothing when the table has no row. Numbers beyond the
    // 32-bit range are held to it.
    std::optional<Look> load();
    // Writes every column with one update.
    void save(const Look& look);

private:
    DbSession& m_db;
};
