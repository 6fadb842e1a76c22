#pragma once

#include <QtGlobal>

#include <optional>

class DbSession;

// The draw's timing and music switches (the one row of qtcsb).
struct DrawTiming {
    qint64 cjjg = 0;              // seconds until the automatic stop (0: only Space stops)
    qint64 gdjg = 0;              // milliseconds between rolling photos
    bool playBackground = false;  // sfbfback is exactly "Y"
    bool playWinnerSound = false; // sfbfzj is exactly "Y"
};

// Table qtcsb. Failures throw DbError.
class OptionsStore {
public:
    explicit OptionsStore(DbSession& db) : m_db(db) {}

    // The stored switches; nothing when the table has no row.
    std::optional<DrawTiming> load();
    void save(const DrawTiming& timing);

    // Whether the first-run rewrite of stored paths is still to come (one < 1).
    bool rebaseDue();
    // Every stored path points into this installation: no rewrite is due.
    void setRebased();

private:
    DbSession& m_db;
};
