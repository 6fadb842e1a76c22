#include "drawsetup/roster/rostersearch.h"

#include "drawsetup/roster/rostermodel.h"

#include <QDate>

namespace RosterSearch {
namespace {

bool parseDate(const QString& text, QDate* date, QString* error) {
    *date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (date->isValid())
        return true;
    if (error)
        *error = QStringLiteral("“%1”不是有效的日期！").arg(text);
    return false;
}

} // namespace

bool FilterOf(const Fields& fields, RosterFilter* filter, QString* error) {
    *filter = RosterFilter{fields.name, QDate(), QDate()};
    if (!fields.from.isEmpty() && !parseDate(fields.from, &filter->from, error))
        return false;
    if (!fields.to.isEmpty() && !parseDate(fields.to, &filter->to, error))
        return false;
    return true;
}

} // namespace RosterSearch

void RosterView::showAll() {
    m_choice = Choice::All;
    read();
}

void RosterView::showByNumber() {
    m_choice = Choice::ByNumber;
    read();
}

bool RosterView::search(const RosterSearch::Fields& fields, QString* error) {
    RosterFilter filter;
    if (!RosterSearch::FilterOf(fields, &filter, error)) {
        m_model->setRows({});
        return false;
    }
    m_choice = Choice::Filter;
    m_filter = filter;
    read();
    return true;
}

void RosterView::reload() {
    read();
}

int RosterView::rowCount() const {
    return m_model->rowCount();
}

void RosterView::read() {
    RosterStore store(m_db);
    switch (m_choice) {
    case Choice::All:
        m_model->setRows(store.list(RosterStore::Order::Insertion));
        break;
    case Choice::ByNumber:
        m_model->setRows(store.list(RosterStore::Order::Number));
        break;
    case Choice::Filter:
        m_model->setRows(store.search(m_filter));
        break;
    }
}
