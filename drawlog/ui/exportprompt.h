#pragma once

#include <QString>

struct MessageHooks;
class QWidget;
class DbSession;

// The windows' export of the winners: a save dialog (run through the
// window's message hooks, so tests answer it), the file written in the
// format its suffix names, and a message saying how it went.
namespace ExportPrompt {

inline const QString kCaption = QStringLiteral("导出中奖姓名");
inline const QString kTitle = QStringLiteral("导出中奖名单");
inline const QString kDone = QStringLiteral("导出成功：");
inline const QString kFailed = QStringLiteral("导出失败：");

// The file written; empty when the dialog was cancelled or writing failed.
QString run(DbSession& db, const MessageHooks& hooks, QWidget* parent);

} // namespace ExportPrompt
