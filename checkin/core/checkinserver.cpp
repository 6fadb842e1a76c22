/*
 * Starts and stops the phone check-in of one installation. start first ends any earlier run, then
 * builds a Run holding its own database connection, a work area, a Registrar, a CheckinService and
 * an HTTP front. It wires the front's gate and routes to the service, binds the address, and
 * publishes the URL and lock file in the settings. stop halts the front, withdraws the published
 * address only when the stored lock is this run's, and destroys the Run. Any failure during start
 * resets the Run and reports why through the optional error string.
 */
#include "checkin/core/checkinserver.h"

#include "checkin/core/eventtoken.h"
#include "checkin/core/lanaddress.h"
#include "checkin/core/workarea.h"
#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/lookstore.h"
#include "datastore/settingsstore.h"
#include "datastore/startup.h"
#include "imaging/memorytuning.h"

#include <QHostAddress>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCheckin)

// Everything one run owns, in the order it is built and (reversed) torn down.
struct CheckinServer::Run {
    explicit Run(const QString& installDir) : work(installDir) {}

    Database database;
    WorkArea work;
    std::unique_ptr<Registrar> registrar;
    std::unique_ptr<CheckinService> service;
    std::unique_ptr<Checkin::HttpFront> front;
};

CheckinServer::CheckinServer(const QString& installDir, QObject* parent)
    : QObject(parent), m_installDir(installDir) {
    // Lets arrived, which is emitted from a serving thread, be queued to receivers on other
    // threads.
    qRegisterMetaType<Arrival>();
}

CheckinServer::~CheckinServer() {
    // Stopping here also withdraws the published address before the connection closes.
    stop();
}

bool CheckinServer::isRunning() const {
    return m_run && m_run->front && m_run->front->isListening();
}

int CheckinServer::port() const {
    return isRunning() ? m_run->front->port() : 0;
}

qint64 CheckinServer::busyRetries() const {
    return m_run && m_run->registrar ? m_run->registrar->busyRetries() : 0;
}

void CheckinServer::setAllowRepeat(bool allow) {
    // Only reaches a live registrar. The value is not kept for the next start, which takes
    // options.allowRepeat or the stored setting again.
    if (m_run && m_run->registrar)
        m_run->registrar->setAllowRepeat(allow);
}

bool CheckinServer::start(const CheckinServerOptions& options, QString* error) {
    // A second start replaces the running one, so the old address and lock are withdrawn first.
    stop();
    auto fail = [this, error](const QString& why) {
        if (error)
            *error = why;
        qCWarning(lcCheckin) << "check-in not started:" << why;
        m_run.reset();
        return false;
    };
    MemoryTuning::ReturnLargeBuffers();
    m_run = std::make_unique<Run>(m_installDir);
    DbSession& db = m_run->database.session();
    EnsureWorkFolders(m_installDir);
    QString why;
    if (!OpenDrawDatabase(db, m_installDir, &why))
        return fail(QStringLiteral("the database cannot be opened: %1").arg(why));
    if (options.busyTimeoutMs > 0)
        SetBusyTimeout(db, options.busyTimeoutMs);

    // Clears what a killed run left behind before this run opens its own work area.
    WorkArea::RemoveStale(m_installDir);
    if (!m_run->work.open(&why))
        return fail(why);
    // A DbError from the token, the roster photo size, the settings, the registrar or the look
    // fails the start as a whole.
    try {
        m_token = EventToken::Ensure(db, options.renewToken);
        Registrar::Options r = options.registrar;
        r.photoSize = Registrar::RosterPhotoSize(db);
        // An explicit option wins; otherwise the stored flag is used, and false when it was never
        // stored.
        r.allowRepeat = options.allowRepeat.value_or(
            SettingsStore(db).flag(SettingKeys::kCheckinAllowRepeat, false));
        m_photoSize = r.photoSize;
        m_run->registrar = std::make_unique<Registrar>(db, m_installDir, m_run->work.dir(), r);
        m_run->registrar->removeOrphans();
        const std::optional<Look> look = LookStore(db).load();
        m_run->service = std::make_unique<CheckinService>(*m_run->registrar, m_token,
                                                          look ? look->btmc : QString(),
                                                          m_run->work.dir(), options.service);
    } catch (const DbError& e) {
        return fail(e.message());
    }
    m_run->service->onArrival = [this](const Arrival& a) { emit arrived(a); };

    CheckinService* service = m_run->service.get();
    Checkin::HttpLimits limits = options.http;
    // Overrides any body limit given in options.http, so the front's limit always follows the
    // photo limit.
    limits.maxBodyBytes = CheckinService::HardBodyLimit(options.service.maxPhotoBytes);
    m_run->front = std::make_unique<Checkin::HttpFront>(limits);
    Checkin::HttpFront& front = *m_run->front;
    front.setCrowdedReply(CheckinService::crowded());
    front.setGate([service](const Checkin::HttpRequest& r) { return service->gate(r); });
    front.onGet(QStringLiteral("/"),
                [service](const Checkin::HttpRequest& r) { return service->page(r); });
    front.onGet(QStringLiteral("/.*"),
                [service](const Checkin::HttpRequest& r) { return service->notFound(r); });
    front.onPost(QStringLiteral("/register"),
                 [service](const Checkin::HttpRequest& r, Checkin::BodyReader& body) {
                     return service->registration(r, body);
                 });
    m_address = options.bindAddress.isEmpty() ? LanAddress::Default() : options.bindAddress;
    // When the requested port is taken and anyPortIfTaken is set, it listens again on port 0.
    // Example: 8080 is busy, the front binds any free port, and the URL below carries that port.
    // No retry is made when port 0 itself failed.
    if (!front.listen(m_address, options.port, &why) &&
        !(options.anyPortIfTaken && options.port != 0 && front.listen(m_address, 0, &why)))
        return fail(why);

    const QHostAddress host(m_address);
    const QString shown = host.protocol() == QAbstractSocket::IPv6Protocol
                              ? QLatin1Char('[') + m_address + QLatin1Char(']')
                              : m_address;
    m_url = QStringLiteral("http://%1:%2/?t=%3").arg(shown, QString::number(front.port()), m_token);
    publish(true);
    qCInfo(lcCheckin) << "check-in listening on" << m_address << front.port();
    return true;
}

void CheckinServer::publish(bool running) {
    // A failed write is only logged: start still succeeds and the server keeps listening.
    try {
        SettingsStore settings(m_run->database.session());
        if (running) {
            settings.setText(SettingKeys::kCheckinUrl, m_url);
            settings.setText(SettingKeys::kCheckinLock, m_run->work.lockFile());
        } else if (settings.text(SettingKeys::kCheckinLock) == m_run->work.lockFile()) {
            settings.setText(SettingKeys::kCheckinUrl, QString());
            settings.setText(SettingKeys::kCheckinLock, QString());
        }
    } catch (const DbError& e) {
        qCWarning(lcCheckin) << "check-in address not published:" << e.message();
    }
}

void CheckinServer::stop() {
    if (!m_run)
        return;
    if (m_run->front)
        m_run->front->stop(); // waits for the answers being written
    // The service exists only once start got past its database steps. When it failed before
    // publishing, the lock comparison leaves the settings untouched.
    if (m_run->service)
        publish(false);
    m_run.reset();
    // The address, token and photo size are kept after a stop; only the URL is cleared.
    m_url.clear();
}
