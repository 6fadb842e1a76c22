// The real boxes behind MessageHooks: their titles, texts and answers.
#include "widgets/messageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

class TestMessageBoxes : public QObject {
    Q_OBJECT

    struct SeenBox {
        QString title;
        QString text;
        // NoIcon is the default, so a SeenBox that was never filled fails the Information and
        // Critical checks.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    // Runs `show`, which opens one modal box; notes that box and presses `button` on it.
    static SeenBox answer(const std::function<void()>& show,
                          QMessageBox::StandardButton button = QMessageBox::Ok) {
        SeenBox seen;
        // The box runs modally, so `show` only returns after the click. The timer must already be
        // running, and its ticks are handled by the box's own event loop.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopping first means a second box opened later is not answered by this timer.
            poll.stop();
            seen = {box->windowTitle(), box->text(), box->icon()};
            // QMessageBox::button returns null for a button the box does not have, so callers must
            // pass one the box shows.
            box->button(button)->click();
        });
        poll.start();
        show();
        return seen;
    }

    // The parent has its own title, so the checks can tell the boxes use the application name or
    // caption instead of borrowing it.
    QWidget m_parent;

private slots:
    void initTestCase() {
        // Boxes without a caption are expected to show this name as their title.
        QCoreApplication::setApplicationName(QStringLiteral("BoxesTest"));
        m_parent.setWindowTitle(QStringLiteral("Parent title"));
    }

    void hooksWithoutCaptionUseApplicationName() {
        const MessageHooks hooks = MessageBoxes(&m_parent);
        SeenBox seen = answer([&] { hooks.info(QStringLiteral("done")); });
        QCOMPARE(seen.title, QStringLiteral("BoxesTest"));
        QCOMPARE(seen.text, QStringLiteral("done"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        seen = answer([&] { hooks.error(QStringLiteral("broken")); });
        QCOMPARE(seen.title, QStringLiteral("BoxesTest"));
        QCOMPARE(seen.text, QStringLiteral("broken"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }

    void captionTitlesInformationAndErrorBoxes() {
        const MessageHooks hooks = MessageBoxes(&m_parent, QStringLiteral("Converter"));
        SeenBox seen = answer([&] { hooks.info(QStringLiteral("same folder")); });
        QCOMPARE(seen.title, QStringLiteral("Converter"));
        QCOMPARE(seen.text, QStringLiteral("same folder"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        seen = answer([&] { hooks.error(QStringLiteral("broken")); });
        QCOMPARE(seen.title, QStringLiteral("Converter"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }

    void questionKeepsItsTitleAndAnswers() {
        const MessageHooks hooks = MessageBoxes(&m_parent, QStringLiteral("Converter"));
        bool yes = false;
        SeenBox seen = answer([&] { yes = hooks.ask(QStringLiteral("clear?")); }, QMessageBox::Yes);
        // The question box keeps its own title even when a caption was given.
        QCOMPARE(seen.title, QStringLiteral("询问"));
        QCOMPARE(seen.text, QStringLiteral("clear?"));
        QVERIFY(yes);
        // The same hook answered with No must return false.
        answer([&] { yes = hooks.ask(QStringLiteral("clear?")); }, QMessageBox::No);
        QVERIFY(!yes);
    }

    void plainBoxesUseApplicationName() {
        // The plain functions also ignore the parent's title and use the application name.
        SeenBox seen = answer([&] { ShowInfo(&m_parent, QStringLiteral("note")); });
        QCOMPARE(seen.title, QStringLiteral("BoxesTest"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        seen = answer([&] { ShowErrorBox(&m_parent, QStringLiteral("bad")); });
        QCOMPARE(seen.title, QStringLiteral("BoxesTest"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }

    // Runs `show`, which opens one modal box; types `keys` at it one by one
    // (focus where the box put it) and notes the buttons' texts and the default.
    static QStringList typeAt(const std::function<void()>& show, const QList<int>& keys,
                              const QString& focusFirst = QString()) {
        QStringList seen;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            for (QAbstractButton* b : box->buttons())
                seen << b->text();
            // Texts are sorted so their order does not depend on button layout. The default button
            // comes after them, then "open" or "closed" for each key.
            seen.sort();
            seen << QStringLiteral("default:") + box->defaultButton()->text();
            QWidget* first = nullptr;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == focusFirst)
                    first = b; // keys typed at that button, as if it had the focus
            for (int key : keys) {
                // Each key goes where the focus is now: an arrow or Tab moves it.
                QWidget* target = first ? first : box->focusWidget() ? box->focusWidget() : box;
                // Only the first key goes to the chosen button. Later keys follow the real focus.
                first = nullptr;
                QTest::keyClick(target, Qt::Key(key));
                // Once a key closes the box, the rest of the keys are skipped and "closed" is the
                // last entry.
                if (!box->isVisible()) {
                    seen << QStringLiteral("closed");
                    break;
                }
                // A key that leaves the box showing adds "open".
                seen << (box->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
            }
        });
        poll.start();
        show();
        return seen;
    }

    void spaceNeverAnswersADestructiveQuestion_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("at");
        QTest::newRow("space, then enter: the default no")
            << QList<int>{Qt::Key_Space, Qt::Key_Return} << QString();
        QTest::newRow("space at a focused yes, then escape: no")
            << QList<int>{Qt::Key_Space, Qt::Key_Escape} << QStringLiteral("是(&Y)");
    }

    void spaceNeverAnswersADestructiveQuestion() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, at);
        const MessageHooks hooks = MessageBoxes(&m_parent);
        // answer starts true, so ending false proves confirm really returned No.
        bool answer = true;
        const QStringList seen =
            typeAt([&] { answer = hooks.confirm(QStringLiteral("clear all?")); }, keys, at);
        QVERIFY(seen.contains(QStringLiteral("default:否")));
        // Space leaves the box open, and the next key closes it.
        QCOMPARE(seen.mid(seen.size() - 2), (QStringList{"open", "closed"})); // Space did nothing
        QVERIFY(!answer);
    }

    void closeQuestionDefaultsToCancel_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("choice");
        QTest::newRow("space then enter: stay")
            << QList<int>{Qt::Key_Space, Qt::Key_Return} << int(MessageHooks::Choice::Cancel);
        QTest::newRow("escape: stay")
            << QList<int>{Qt::Key_Escape} << int(MessageHooks::Choice::Cancel);
    }

    void closeQuestionDefaultsToCancel() {
        QFETCH(QList<int>, keys);
        QFETCH(int, choice);
        const MessageHooks hooks = MessageBoxes(&m_parent);
        // got starts at Yes, so a Cancel result must come from choose.
        MessageHooks::Choice got = MessageHooks::Choice::Yes;
        const QStringList seen =
            typeAt([&] { got = hooks.choose(QStringLiteral("clear?")); }, keys);
        // Sorted texts: cancel, no, yes. With Space then Return, the list reads cancel, no, yes,
        // "default:取消", "open", "closed".
        QCOMPARE(seen.mid(0, 3), (QStringList{"取消", "否", "是(&Y)"}));
        QVERIFY(seen.contains(QStringLiteral("default:取消")));
        QCOMPARE(seen.last(), QStringLiteral("closed"));
        QCOMPARE(int(got), choice);
    }

    // What a presenter's hands can press at a question that clears results:
    // moving keys and the default never reach 是; only its own key does.
    void onlyItsOwnKeyAnswersYes_data() {
        QTest::addColumn<QString>("question"); // choose, confirm or final
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("yes");
        // Each list moves focus or scrolls and then presses Return or Enter. Right, Right, Space
        // also presses whatever button the focus reached.
        const QList<QList<int>> moves{{Qt::Key_Right, Qt::Key_Return},
                                      {Qt::Key_Left, Qt::Key_Return},
                                      {Qt::Key_Tab, Qt::Key_Return},
                                      {Qt::Key_Backtab, Qt::Key_Return},
                                      {Qt::Key_Down, Qt::Key_Enter},
                                      {Qt::Key_Right, Qt::Key_Right, Qt::Key_Space, Qt::Key_Return},
                                      {Qt::Key_PageDown, Qt::Key_Return}};
        // Each question gets seven move rows and one own-key row, 24 rows in all.
        for (const char* q : {"choose", "confirm", "final"}) {
            int n = 0;
            for (const QList<int>& keys : moves) // then Escape, to leave a box left open
                QTest::addRow("%s, moves %d", q, ++n)
                    << QString(q) << keys + QList<int>{Qt::Key_Escape} << false;
            // Y is the mnemonic in the yes button's "&Y" text, so this key alone should answer
            // yes.
            QTest::addRow("%s, its own key", q) << QString(q) << QList<int>{Qt::Key_Y} << true;
        }
    }

    void onlyItsOwnKeyAnswersYes() {
        QFETCH(QString, question);
        QFETCH(QList<int>, keys);
        QFETCH(bool, yes);
        const MessageHooks hooks = MessageBoxes(&m_parent);
        // It starts false, so only the own-key rows can turn it true.
        bool answeredYes = false;
        typeAt(
            [&] {
                if (question == "choose")
                    answeredYes = hooks.choose("clear?") == MessageHooks::Choice::Yes;
                else if (question == "confirm")
                    answeredYes = hooks.confirm("clear?");
                else
                    answeredYes = hooks.confirmFinal("clear 5 records?");
            },
            keys);
        QCOMPARE(answeredYes, yes); // and the box is closed: the question returned
    }

    void hooksWithoutTheNewQuestionsFallBackToYesNo() {
        MessageHooks hooks;
        // Only askQuestion is set. confirm and choose fall back to it, so true gives true and Yes,
        // and false gives No.
        hooks.askQuestion = [](const QString&) { return true; };
        QVERIFY(hooks.confirm(QStringLiteral("x")));
        QCOMPARE(hooks.choose(QStringLiteral("x")), MessageHooks::Choice::Yes);
        hooks.askQuestion = [](const QString&) { return false; };
        QCOMPARE(hooks.choose(QStringLiteral("x")), MessageHooks::Choice::No);
    }
};

// QTEST_MAIN with widgets creates a QApplication, which the message boxes need.
QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
