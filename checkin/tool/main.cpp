// checkin <installation folder> [--port N] [--bind ADDRESS] [--allow-repeat] [--new-token]
//         [--uploads-per-address N] [--connections-per-address N]
//
// Runs the phone check-in without a window. The first line it prints is
// "checkin url http://ADDRESS:PORT/?t=TOKEN"; then one line per participant
// stored. Ends on Ctrl+C (or SIGTERM), taking its address off the draw screen.
#include "checkin/core/checkinserver.h"
#include "installpaths/paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

// The signal handler only stores this flag; a timer on the event loop acts on it.
std::atomic<bool> g_stop{false};

void onSignal(int) {
    g_stop = true;
}

// Flushes after every line, so a program reading the pipe gets each line as soon as it is printed.
void say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("checkin"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Phone check-in for a draw installation."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("installation folder"));
    // Defaults to 8080; 0 asks for any free port.
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("port to listen on (0: any free port)"),
                                        QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption bindOption(QStringLiteral("bind"),
                                        QStringLiteral("address to listen on (default: the LAN's)"),
                                        QStringLiteral("ADDRESS"));
    const QCommandLineOption repeatOption(QStringLiteral("allow-repeat"),
                                          QStringLiteral("one phone may register several people"));
    const QCommandLineOption renewOption(
        QStringLiteral("new-token"), QStringLiteral("a new event token: old codes stop working"));
    const QCommandLineOption uploadsOption(
        QStringLiteral("uploads-per-address"),
        QStringLiteral("registrations one address may send at once (0: no limit)"),
        QStringLiteral("N"), QStringLiteral("10"));
    // The default comes from a default-constructed Checkin::HttpLimits, so the help shows that
    // value.
    const QCommandLineOption connectionsOption(
        QStringLiteral("connections-per-address"),
        QStringLiteral("connections one address may have open at once (0: no limit)"),
        QStringLiteral("N"), QString::number(Checkin::HttpLimits().connectionsPerAddress));
    parser.addOptions(
        {portOption, bindOption, repeatOption, renewOption, uploadsOption, connectionsOption});
    parser.process(app);
    // showHelp prints the usage and ends the process with code 2, the same code the argument
    // checks below return.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    bool portOk = false;
    const int port = parser.value(portOption).toInt(&portOk);
    // toInt fails on anything that is not a number; the range test refuses negatives and values
    // past 65535.
    if (!portOk || port < 0 || port > 65535) {
        std::fprintf(stderr, "checkin: not a port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    CheckinServerOptions options;
    options.bindAddress = parser.value(bindOption);
    options.port = port;
    // True only when --port was not given, so a port named on the command line is passed on as
    // asked.
    options.anyPortIfTaken = !parser.isSet(portOption);
    options.renewToken = parser.isSet(renewOption);
    // Without the flag, allowRepeat keeps the default it has in CheckinServerOptions.
    if (parser.isSet(repeatOption))
        options.allowRepeat = true;
    bool uploadsOk = false;
    // 0 is accepted and, as the option text says, means no limit; only negatives and non-numbers
    // are refused.
    options.service.uploadBurst = parser.value(uploadsOption).toInt(&uploadsOk);
    if (!uploadsOk || options.service.uploadBurst < 0) {
        std::fprintf(stderr, "checkin: not a number of registrations: %s\n",
                     qPrintable(parser.value(uploadsOption)));
        return 2;
    }

    bool connectionsOk = false;
    options.http.connectionsPerAddress = parser.value(connectionsOption).toInt(&connectionsOk);
    if (!connectionsOk || options.http.connectionsPerAddress < 0) {
        std::fprintf(stderr, "checkin: not a number of connections: %s\n",
                     qPrintable(parser.value(connectionsOption)));
        return 2;
    }

    // Made absolute and given a trailing separator, whatever form the argument took; a relative
    // folder is resolved against the current directory.
    const QString installDir =
        Paths::withTrailingSeparator(QDir(parser.positionalArguments().first()).absolutePath());
    CheckinServer server(installDir);
    QString why;
    // A failed start exits with 1, which keeps it apart from the usage errors' 2.
    if (!server.start(options, &why)) {
        std::fprintf(stderr, "checkin: %s\n", why.toLocal8Bit().constData());
        return 1;
    }
    // Printed before the event loop runs, so it comes before every arrival line.
    say(QStringLiteral("checkin url ") + server.url());
    QObject::connect(&server, &CheckinServer::arrived, [](const Arrival& a) {
        say(QStringLiteral("checkin arrival %1 %2").arg(a.tpid).arg(a.xm));
    });

    // The handlers go in only after the server has started; a signal that comes earlier ends the
    // process in the default way.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QTimer watch;
    // Polled every 200 ms, so a Ctrl+C turns into quit() at most that long after the handler sets
    // the flag.
    QObject::connect(&watch, &QTimer::timeout, &app, [&app] {
        if (g_stop)
            app.quit();
    });
    watch.start(200);
    const int code = app.exec();
    // Runs after the loop ends, whatever made it quit, and before the last line is printed.
    server.stop();
    say(QStringLiteral("checkin stopped"));
    return code;
}
