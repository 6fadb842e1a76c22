#include "drawscreen/ui/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

SingleInstance::SingleInstance(const QString& installDir, QObject* parent) : QObject(parent) {
    const QByteArray id = QCryptographicHash::hash(
        (QDir(installDir).canonicalPath() + QLatin1Char('|') + QDir::homePath()).toUtf8(),
        QCryptographicHash::Sha1);
    m_name = QStringLiteral("Vanteo-") + QString::fromLatin1(id.toHex().left(16));
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = m_server.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            emit raiseRequested();
        }
    });
}

bool SingleInstance::claim() {
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500)) {
        probe.write("raise");
        probe.waitForBytesWritten(500);
        probe.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket file left by a crashed instance is stale.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name))
        qWarning("single instance: cannot listen on %s", qPrintable(m_name));
    return true; // without the socket this instance still runs
}
