#pragma once

class QLabel;
class DbSession;

// A label that shows the draw log's head, to be read out or photographed:
// the number of entries and the head hash, or in red what checking the log
// found wrong (the details in its tool tip).
namespace LogHeadLabel {

// Checks the log now and shows the outcome on `label`.
void refresh(QLabel* label, DbSession& db);

} // namespace LogHeadLabel
