#pragma once

#include <QString>
#include <QStringList>

struct MessageHooks;
class QWidget;

// The settings window's open dialogs, run through the message hooks so that
// tests answer them like an operator would.
namespace FileChooser {

struct Request {
    QString title;
    QString folder;  // where the dialog opens
    QString filters; // "description|patterns|..." pairs
    bool many = false;
};

// The chosen files, or none when the dialog was cancelled.
QStringList choose(const MessageHooks& hooks, QWidget* parent, const Request& request);

// One picture for the draw screen's look (its background, the picture behind
// the photos), the dialog opening in the installation's backphoto folder;
// empty when cancelled.
QString chooseLookPicture(const MessageHooks& hooks, QWidget* parent, const QString& installDir);

} // namespace FileChooser
