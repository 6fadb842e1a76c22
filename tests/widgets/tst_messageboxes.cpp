// The real boxes behind MessageHooks: their titles, texts and answers.
#include "widgets/messageboxes.h"

#include "tests/common/shots.h"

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
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    // Runs `show`, which opens one modal box; notes that box and presses `button` on it.
    static SeenBox answer(const std::function<void()>& show,
                          QMessageBox::StandardButton button = QMessageBox::Ok) {
        SeenBox seen;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            seen = {box->windowTitle(), box->text(), box->icon()};
            box->button(button)->click();
        });
        poll.start();
        show();
        return seen;
    }

    QWidget m_parent;

private slots:
    void initTestCase() {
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
        QCOMPARE(seen.title, QStringLiteral("询问"));
        QCOMPARE(seen.text, QStringLiteral("clear?"));
        QVERIFY(yes);
        answer([&] { yes = hooks.ask(QStringLiteral("clear?")); }, QMessageBox::No);
        QVERIFY(!yes);
    }

    // The careful question: No is the default, Space answers nothing, Enter answers No.
    void carefulQuestionDefaultsToNoAndIgnoresSpace() {
        const MessageHooks hooks = MessageBoxes(&m_parent);
        bool yes = true;
        bool sawDefaultNo = false;
        bool openAfterSpace = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            SaveShot(box, "careful-question");
            sawDefaultNo =
                static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
            for (QAbstractButton* b : box->buttons()) {
                QTest::keyClick(b, Qt::Key_Space);
                QTest::keyClick(box, Qt::Key_Space);
            }
            openAfterSpace = box->isVisible();
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll.start();
        yes = hooks.askNoDefault(QStringLiteral("您确定要清除全部 46 名人员的照片吗？\n3 "
                                                "条中奖记录也将一起清除。"));
        QVERIFY(sawDefaultNo);
        QVERIFY(openAfterSpace);
        QVERIFY(!yes);
        const SeenBox seen =
            answer([&] { yes = hooks.askNoDefault(QStringLiteral("really?")); }, QMessageBox::Yes);
        QCOMPARE(seen.title, QStringLiteral("询问"));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QVERIFY(yes);
    }

    // A careful question reaches whatever answers the questions.
    void carefulQuestionGoesThroughTheQuestionHook() {
        MessageHooks hooks;
        QString asked;
        bool careful = false;
        hooks.askQuestion = [&](const QString& q) {
            asked = q;
            careful = MessageHooks::askingCarefully();
            return true;
        };
        QVERIFY(hooks.askNoDefault(QStringLiteral("sure?")));
        QCOMPARE(asked, QStringLiteral("sure?"));
        QVERIFY(careful);
        QVERIFY(hooks.ask(QStringLiteral("plain?")));
        QVERIFY(!careful);
    }

    void plainBoxesUseApplicationName() {
        SeenBox seen = answer([&] { ShowInfo(&m_parent, QStringLiteral("note")); });
        QCOMPARE(seen.title, QStringLiteral("BoxesTest"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        seen = answer([&] { ShowErrorBox(&m_parent, QStringLiteral("bad")); });
        QCOMPARE(seen.title, QStringLiteral("BoxesTest"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
