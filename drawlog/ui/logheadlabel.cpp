#include "drawlog/ui/logheadlabel.h"

#include "datastore/dberror.h"
#include "drawlog/core/drawlogcheck.h"

#include <QLabel>

namespace LogHeadLabel {

void refresh(QLabel* label, DbSession& db) {
    QString text, problem, head;
    try {
        const DrawLogReport r = DrawLogCheck::run(db);
        text = r.summary();
        problem = r.ok ? QString() : r.problem;
        if (!r.ok && problem.isEmpty())
            problem =
                QStringLiteral("missing trigger: ") + r.missingGuards.join(QStringLiteral(", "));
        head = r.head;
    } catch (const DbError& e) {
        text = DrawLogReport::kUnreadable;
        problem = e.message();
    }
    label->setText(text);
    label->setToolTip(problem.isEmpty() ? QStringLiteral("校验码全文：") + head : problem);
    label->setStyleSheet(problem.isEmpty() ? QString() : QStringLiteral("color: red"));
}

} // namespace LogHeadLabel
