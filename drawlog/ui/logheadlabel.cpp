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
        // The check's own words (as the drawlog tool prints them) follow as
        // the detail for whoever audits.
        if (!r.ok)
            problem = r.problem.isEmpty() ? QStringLiteral("保护记录的触发器已被删除：") +
                                                r.missingGuards.join(QStringLiteral("、"))
                                          : QStringLiteral("技术细节：") + r.problem;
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
