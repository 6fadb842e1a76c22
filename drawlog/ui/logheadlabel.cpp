#include "drawlog/ui/logheadlabel.h"

#include "datastore/dberror.h"
#include "drawlog/core/drawlogcheck.h"

#include <QLabel>

namespace LogHeadLabel {

void refresh(QLabel* label, DbSession& db) {
    QString text, problem;
    try {
        const DrawLogReport r = DrawLogCheck::run(db);
        text = r.summary();
        problem = r.problem;
    } catch (const DbError& e) {
        text = DrawLogReport::kUnreadable;
        problem = e.message();
    }
    label->setText(text);
    label->setToolTip(problem);
    label->setStyleSheet(problem.isEmpty() ? QString() : QStringLiteral("color: red"));
}

} // namespace LogHeadLabel
