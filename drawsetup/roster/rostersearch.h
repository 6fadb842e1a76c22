#pragma once

#include "datastore/rosterstore.h"

#include <QString>

class RosterModel;
class DbSession;

// What the roster grids show: the whole roster or a search, kept so that the
// same rows can be read again after a change.
namespace RosterSearch {

struct Fields {
    QString name; // the name begins with this text; empty matches every name
    QString from; // "yyyy-MM-dd", or empty for no lower bound
    QString to;   // "yyyy-MM-dd", or empty for no upper bound
};

// The filter the fields give; false with the reason when a date field is not
// a date.
bool FilterOf(const Fields& fields, RosterFilter* filter, QString* error);

inline const QString kNothingFound = QStringLiteral("没有查询到您需要的数据！");

} // namespace RosterSearch

// The rows both roster grids show and how they were chosen. Every read
// throws DbError.
class RosterView {
public:
    RosterView(DbSession& db, RosterModel* model) : m_db(db), m_model(model) {}

    // The whole roster in iid order.
    void showAll();
    // The whole roster in number order.
    void showByNumber();
    // The rows matching the fields, in iid order; both date bounds include
    // their whole day. A date field that is not a date leaves the grid empty
    // and returns false with the reason.
    bool search(const RosterSearch::Fields& fields, QString* error);
    // The same choice read again (after a change).
    void reload();

    RosterModel* model() const { return m_model; }
    int rowCount() const;
    bool isEmpty() const { return rowCount() == 0; }

private:
    enum class Choice { All, ByNumber, Filter };
    void read();

    DbSession& m_db;
    RosterModel* m_model;
    Choice m_choice = Choice::All;
    RosterFilter m_filter;
};
