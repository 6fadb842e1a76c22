// The programs speak Chinese in Qt's own windows too: the standard buttons of
// the real message boxes, the file dialog and the calendar.
#include "widgets/messageboxes.h"
#include "widgets/uilanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

class TestUiLanguage : public QObject {
    Q_OBJECT

    // Runs `show`, which opens one modal box; reads its buttons and presses `press`.
    static QStringList buttonsOfBox(const std::function<void()>& show,
                                    QMessageBox::StandardButton press) {
        QStringList texts;
        // The timer must be started before `show()` because `show()` does not return until the box
        // is closed.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Runs `show`, which opens one modal box, then reads that box's button texts and
            // presses `press`. `show` blocks inside the box's own event loop, so the reading has
            // to happen from a timer that fires inside that nested loop.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The timer can fire before the box exists; those ticks do nothing and it keeps
            // polling every 10 ms.
            if (!box)
                return;
            // Stopping first means the buttons are read only once, even though clicking re-enters
            // the event loop.
            poll.stop();
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
            // Clicking `press` ends the box's exec(), so `show()` returns and `texts` already
            // holds the box's buttons.
            box->button(press)->click();
        });
        poll.start();
        show();
        return texts;
    }

    // `findChildren` searches all descendants, so labels and buttons nested inside the dialog's
    // layouts are included.
    static QStringList labelTexts(const QWidget& w) {
        QStringList texts;
        for (const QLabel* l : w.findChildren<QLabel*>())
            texts << l->text();
        for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
            texts << b->text();
        return texts;
    }

private slots:
    // Every later test relies on the Chinese translations being installed; if this fails, Qt Test
    // skips the rest.
    void initTestCase() { QVERIFY(UseChineseLanguage(*qApp)); }

    void questionBoxHasChineseButtons() {
        QWidget parent;
        bool yes = false;
        // The lambda keeps AskQuestion's answer, so pressing Yes must come back as true.
        const QStringList buttons = buttonsOfBox(
            [&] { yes = AskQuestion(&parent, QStringLiteral("您确定要清除以前的抽奖记录吗？")); },
            QMessageBox::Yes);
        QVERIFY(yes);
        // Exactly two buttons, with the mnemonics exactly as the translation writes them (e.g.
        // "是(&Y)").
        QCOMPARE(buttons.size(), 2);
        QVERIFY2(buttons.contains(QStringLiteral("是(&Y)")), qPrintable(buttons.join('|')));
        QVERIFY2(buttons.contains(QStringLiteral("否(&N)")), qPrintable(buttons.join('|')));
    }

    void errorBoxHasAChineseOkButton() {
        QWidget parent;
        // The error hook shows a critical box whose only standard button is Ok.
        const MessageHooks hooks = MessageBoxes(&parent);
        const QStringList buttons =
            buttonsOfBox([&] { hooks.error(QStringLiteral("找不到数据库文件")); }, QMessageBox::Ok);
        QCOMPARE(buttons, QStringList{QStringLiteral("确定")});
    }

    void fileDialogSpeaksChinese() {
        QFileDialog dialog(nullptr, QStringLiteral("导入音乐窗口"), QDir::tempPath());
        // A native dialog has no Qt widgets to inspect, so the widget-based dialog is forced.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList texts = labelTexts(dialog);
        auto* box = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(box);
        QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QVERIFY2(texts.contains(QStringLiteral("查找范围：")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("文件名称(&N)：")), qPrintable(texts.join('|')));
        // The English label must be gone, which proves the translation replaced it rather than
        // sitting beside it.
        QVERIFY2(!texts.contains(QStringLiteral("Look in:")), qPrintable(texts.join('|')));
        dialog.reject();
    }

    // The file dialog's date column, as the dialog's model writes it.
    void fileDatesAreChinese() {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("a.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFileSystemModel model;
        model.setRootPath(dir.path());
        const QString path = file.fileName();
        // The model lists files in the background, so QTRY_VERIFY spins the event loop until the
        // file's index appears.
        QTRY_VERIFY(model.index(path).isValid());
        const QModelIndex name = model.index(path);
        // Column 3 of QFileSystemModel is the modification date, the text the file dialog shows.
        const QString date = model.index(name.row(), 3, name.parent()).data().toString();
        const QDateTime modified = QFileInfo(path).lastModified();
        // For a file modified in 2025 the text must start with "2025/", and it must not contain an
        // English short month name such as "Mar".
        QVERIFY2(date.startsWith(QString::number(modified.date().year()) + '/'), qPrintable(date));
        QVERIFY2(
            !date.contains(
                QLocale(QLocale::English).monthName(modified.date().month(), QLocale::ShortFormat)),
            qPrintable(date));
    }

    void calendarSpeaksChinese() {
        QCalendarWidget calendar;
        // Page 2025/1 is January, so the month button must read 一月.
        calendar.setCurrentPage(2025, 1);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        // `qt_calendar_monthbutton` is the object name Qt gives the calendar's month tool button.
        auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), QStringLiteral("一月"));
        QCOMPARE(calendar.locale().language(), QLocale::Chinese);
    }
};

// QTEST_MAIN would create the application before any code of ours runs, so the test has its own
// main that can call UseChineseDates first.
int main(int argc, char* argv[]) {
    UseChineseDates(); // as the programs do, before the application exists
    QApplication app(argc, argv);
    TestUiLanguage test;
    // qExec runs the private slots in declaration order, with initTestCase first.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_uilanguage.moc"
