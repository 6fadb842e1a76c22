#pragma once

#include <QLocalServer>
#include <QObject>

// One running draw screen per installation folder and user. The first
// instance listens on a local socket; a later one asks it to come to the front
// and then ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& installDir, QObject* parent = nullptr);

    // True when this process is the first; false after the running one was
    // asked to come to the front.
    bool claim();

signals:
    void raiseRequested();

private:
    QString m_name;
    QLocalServer m_server;
};
