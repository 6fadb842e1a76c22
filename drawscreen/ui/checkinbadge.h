#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

class DbSession;

// The phone check-in's code in a corner of the draw screen, shown while no
// draw is rolling, when the look setting asks for it and a check-in is
// running (the settings program's or the checkin tool's). It looks again
// every few seconds, so a check-in started or stopped meanwhile shows.
class CheckinBadge : public QWidget {
    Q_OBJECT
public:
    CheckinBadge(DbSession& db, QWidget* parent);

    // Whether the draw is idle (not rolling): the code may show.
    void setIdle(bool idle);
    // Reads the setting and the running check-in's address now.
    void refresh();
    // Where the code may go without covering anything of the screen (the
    // screen finds it); an empty spot keeps the code hidden.
    void setSpot(const QRect& spot);

    QString shownUrl() const { return isVisibleTo(parentWidget()) ? m_url : QString(); }

    inline static const QString kCaption = QStringLiteral("扫码签到");
    static constexpr int kPollMs = 3000;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    void showCode(bool show);

    DbSession& m_db;
    QTimer m_poll;
    bool m_idle = true;
    QString m_url;
    QImage m_code;
    QRect m_spot;
};
