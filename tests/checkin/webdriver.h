/*
 * Starts chromedriver on a free loopback port and drives it by sending WebDriver JSON requests
 * over HTTP. The constructor launches the driver, and open() must succeed before go, find, type,
 * click, run, waitFor, text or screenshot are used, because they all put the session id it stores
 * into their paths. Every request passes through call(), which blocks until the reply finishes and
 * returns the parsed JSON object. The destructor deletes an opened session before killing the
 * driver.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// Debian's headless Chromium driven through chromedriver's WebDriver, all on
// 127.0.0.1. The browser is kept off every other address: a proxy that does
// not exist for everything but the loopback, no name lookups, and none of
// its background services.
class WebDriver {
public:
    static QString chromium() { return QStandardPaths::findExecutable("chromium"); }
    static QString driver() { return QStandardPaths::findExecutable("chromedriver"); }
    static bool available() { return !chromium().isEmpty() && !driver().isEmpty(); }

    WebDriver() {
        // Requests to the driver bypass any system or environment proxy.
        m_nam.setProxy(QNetworkProxy::NoProxy);
        // Listening on port 0 lets the system pick a free port, which is read, released and handed
        // to chromedriver.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        m_driver.setProgram(driver());
        m_driver.setArguments({QStringLiteral("--port=%1").arg(m_port)});
        // Merged channels let error() read what the driver printed on stderr as well as stdout.
        m_driver.setProcessChannelMode(QProcess::MergedChannels);
        m_driver.start();
    }
    ~WebDriver() {
        if (!m_session.isEmpty())
            call("DELETE", "/session/" + m_session);
        m_driver.kill();
        m_driver.waitForFinished(10000);
    }

    // Opens a phone-sized browser; false when it does not come up.
    bool open() {
        QElapsedTimer waited;
        waited.start();
        // While the driver is not yet listening, call() returns an empty object, so "ready" is
        // undefined rather than true and the loop polls again every 50 ms, for up to 30 seconds.
        while (call("GET", "/status").value("value").toObject().value("ready") != true) {
            if (waited.elapsed() > 30000)
                return false;
            QTest::qWait(50);
        }
        const QStringList args = {
            "--headless=new",
            "--no-sandbox",
            "--disable-gpu",
            "--disable-dev-shm-usage",
            "--user-data-dir=" + m_profile.path(),
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-default-apps",
            "--disable-extensions",
            "--disable-domain-reliability",
            "--disable-client-side-phishing-detection",
            "--metrics-recording-only",
            "--disable-features=OptimizationHints,MediaRouter,Translate,NetworkTimeServiceQuerying",
            "--proxy-server=127.0.0.1:9",
            "--proxy-bypass-list=127.0.0.1",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            "--window-size=390,844"};
        QJsonObject chrome{
            {"binary", chromium()},
            {"args", QJsonArray::fromStringList(args)},
            {"mobileEmulation",
             QJsonObject{{"deviceMetrics",
                          QJsonObject{{"width", 390}, {"height", 844}, {"pixelRatio", 2}}}}}};
        const QJsonObject caps{
            {"capabilities",
             QJsonObject{{"alwaysMatch", QJsonObject{{"browserName", "chrome"},
                                                     {"goog:chromeOptions", chrome}}}}}};
        const QJsonObject answer = call("POST", "/session", caps);
        m_session = answer.value("value").toObject().value("sessionId").toString();
        // The compact answer is kept whether or not a session id came back, so error() can show
        // why the session failed.
        m_error = QJsonDocument(answer).toJson(QJsonDocument::Compact);
        return !m_session.isEmpty();
    }
    QString error() { return m_error + QString::fromUtf8(m_driver.readAll()); }

    void go(const QString& url) { session("POST", "/url", {{"url", url}}); }

    // The element's reference for a CSS selector; empty when there is none.
    QString find(const QString& css) {
        const QJsonObject v =
            session("POST", "/element", {{"using", "css selector"}, {"value", css}})
                .value("value")
                .toObject();
        // Element references come back under this fixed key; an error answer has no such key,
        // which gives the empty string.
        return v.value(kElement).toString();
    }
    void type(const QString& element, const QString& text) {
        session("POST", "/element/" + element + "/value", {{"text", text}});
    }
    void click(const QString& element) { session("POST", "/element/" + element + "/click", {}); }
    QJsonValue run(const QString& script) {
        return session("POST", "/execute/sync", {{"script", script}, {"args", QJsonArray()}})
            .value("value");
    }
    // Waits until the script returns a true value.
    bool waitFor(const QString& script, int ms = 30000) {
        QElapsedTimer waited;
        waited.start();
        // toBool() gives false for anything that is not a JSON boolean, so a truthy number or
        // string never ends the wait.
        while (!run(script).toBool()) {
            if (waited.elapsed() > ms)
                return false;
            QTest::qWait(50);
        }
        return true;
    }
    QString text(const QString& css) {
        // Yields an empty string when no element matches the selector.
        return run("var e = document.querySelector('" + css + "'); return e ? e.textContent : ''")
            .toString();
    }
    // A PNG of what the browser shows.
    QByteArray screenshot() {
        // The driver returns the PNG as base64 text, which is decoded here.
        return QByteArray::fromBase64(
            session("GET", "/screenshot", {}).value("value").toString().toLatin1());
    }

private:
    static constexpr const char* kElement = "element-6066-11e4-a52e-4f735466cecf";

    QJsonObject session(const QByteArray& verb, const QString& path, const QJsonObject& body) {
        // Before open() succeeds, m_session is empty, which yields paths such as "/session//url".
        return call(verb, "/session/" + m_session + path, body);
    }

    QJsonObject call(const QByteArray& verb, const QString& path,
                     const QJsonObject& body = QJsonObject()) {
        QNetworkRequest r(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QByteArray data =
            verb == "GET" || verb == "DELETE" ? QByteArray() : QJsonDocument(body).toJson();
        QNetworkReply* reply = m_nam.sendCustomRequest(r, verb, data);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // No timeout applies here: the loop runs until the driver answers or the connection fails.
        loop.exec();
        // A body that is not a JSON object gives an empty object.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    QNetworkAccessManager m_nam;
    QProcess m_driver;
    QTemporaryDir m_profile;
    quint16 m_port = 0;
    QString m_session;
    QString m_error;
};
