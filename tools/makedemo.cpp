// makedemo <folder> [--participants N] [--photo-size WxH] [--title T] [--first-prize P] [--force]
#include "datastore/prizestore.h"
#include "tools/demoinstall.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

// Command-line front end to makeDemoInstallation; the exit code is 2 for bad arguments, 1 when
// nothing was made, and 0 on success.
int main(int argc, char* argv[]) {
    // Only set when empty, so a platform the user chose still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // draws pictures only, never shows a window
    // The platform is chosen when this constructor runs, so the variable has to be set before it.
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription("Lays out a demo installation of the prize draw.");
    cli.addHelpOption();
    cli.addPositionalArgument("folder", "installation folder");
    QCommandLineOption participants("participants", "number of participants (200)", "N", "200");
    QCommandLineOption photoSize("photo-size", "photo size WxH (480x640)", "WxH", "480x640");
    QCommandLineOption force("force", "replace a database that already holds a roster");
    QCommandLineOption title("title", "the draw screen's title", "T");
    QCommandLineOption firstPrize("first-prize", "the first prize's name", "P");
    QCommandLineOption checkinCode("checkin-code",
                                   "the draw screen shows a running check-in's code");
    QCommandLineOption perPress("per-press", "the first prize draws N winners at a press", "N",
                                "1");
    QCommandLineOption signinWall("signin-wall",
                                  "the idle screen shows the sign-in wall, N checked in", "N");
    cli.addOptions(
        {participants, photoSize, force, title, firstPrize, checkinCode, perPress, signinWall});
    // process() handles --help itself, and exits with an error on unknown options.
    cli.process(app);
    if (cli.positionalArguments().size() != 1)
        cli.showHelp(2);

    DemoOptions o;
    o.folder = cli.positionalArguments().first();
    bool ok = false;
    o.participants = cli.value(participants).toInt(&ok);
    // "480x640" splits into two parts; input like "480" or "4x6x8" leaves okW/okH false and is
    // rejected below.
    const QStringList wh = cli.value(photoSize).split('x');
    bool okW = false, okH = false;
    if (wh.size() == 2)
        o.photoSize = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
    // isEmpty also rejects a width or height of zero or below.
    if (!ok || o.participants < 0 || !okW || !okH || o.photoSize.isEmpty()) {
        std::fprintf(stderr, "makedemo: bad --participants or --photo-size\n");
        return 2;
    }
    o.force = cli.isSet(force);
    o.title = cli.value(title);
    o.firstPrize = cli.value(firstPrize);
    o.checkinCode = cli.isSet(checkinCode);
    // A value that is not a number reads as 0, which turns the wall on with nobody checked in;
    // negative values become 0 as well.
    if (cli.isSet(signinWall))
        o.signinWall = std::max(0, cli.value(signinWall).toInt());
    // A value that is not a number reads as 0 and is clamped up to 1.
    o.perPress = std::clamp(cli.value(perPress).toInt(), 1, PrizeDef::kMaxPerPress);
    QString message;
    const bool made = makeDemoInstallation(o, &message);
    std::printf("%s\n", qPrintable(message));
    // The message is printed in both cases, so a kept installation explains why nothing was made.
    return made ? 0 : 1;
}
