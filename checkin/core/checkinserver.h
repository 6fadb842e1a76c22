#pragma once

#include "checkin/core/checkinservice.h"
#include "checkin/core/httpfront.h"
#include "checkin/core/registrar.h"
#include "datastore/checkinstore.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// How a check-in server runs.
struct CheckinServerOptions {
    QString bindAddress;             // the address to listen on (e.g. the LAN's, or 127.0.0.1)
    int port = 8080;                 // 0: any free port
    bool anyPortIfTaken = true;      // when the port is taken, take any free one
    bool renewToken = false;         // a new event token (old codes stop working)
    std::optional<bool> allowRepeat; // default: the stored setting
    int busyTimeoutMs = 0;           // the connection's lock wait; 0: its default
    Checkin::HttpLimits http;
    CheckinService::Options service;
    Registrar::Options registrar; // photoSize is the roster's
};

// The phone check-in of one installation, for the tool and the settings
// program alike: its own connection to the installation's database, the
// HTTP server, and the address phones open, published in the settings (with
// the lock file that tells the run is alive) so the draw screen can show it.
// Starting clears what a killed run left behind.
class CheckinServer : public QObject {
    Q_OBJECT
public:
    explicit CheckinServer(const QString& installDir, QObject* parent = nullptr);
    ~CheckinServer() override;

    // False (and why) when the database cannot be opened or the address bound.
    bool start(const CheckinServerOptions& options, QString* error = nullptr);
    void stop();
    bool isRunning() const;

    // http://ADDRESS:PORT/?t=TOKEN
    QString url() const { return m_url; }
    QString address() const { return m_address; }
    int port() const;
    QString token() const { return m_token; }
    QSize photoSize() const { return m_photoSize; }

    void setAllowRepeat(bool allow);
    qint64 busyRetries() const;

signals:
    // A participant was stored (sent from a serving thread; queued to receivers).
    void arrived(const Arrival& arrival);

private:
    void publish(bool running);

    struct Run;
    QString m_installDir;
    std::unique_ptr<Run> m_run;
    QString m_url;
    QString m_address;
    QString m_token;
    QSize m_photoSize;
};

Q_DECLARE_METATYPE(Arrival)
