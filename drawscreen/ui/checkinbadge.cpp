#include "drawscreen/ui/checkinbadge.h"

#include "checkin/core/presence.h"
#include "checkin/core/qrcode.h"
#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/settingsstore.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

CheckinBadge::CheckinBadge(DbSession& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("CheckinBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    parent->installEventFilter(this);
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CheckinBadge::refresh);
    m_poll.start();
}

void CheckinBadge::setIdle(bool idle) {
    m_idle = idle;
    if (!idle)
        hide();
    else
        refresh();
}

void CheckinBadge::refresh() {
    if (!m_idle || !IsDatabaseOpen(m_db))
        return showCode(false);
    QString url;
    try {
        if (SettingsStore(m_db).flag(SettingKeys::kCheckinCodeOnScreen, false))
            url = CheckinPresence::LiveUrl(m_db);
    } catch (const DbError&) {
        url.clear(); // the screen goes on without the code
    }
    if (url != m_url) {
        m_url = url;
        m_code = url.isEmpty() ? QImage() : QrCode::Encode(url);
        update();
    }
    showCode(!m_code.isNull());
}

void CheckinBadge::showCode(bool show) {
    if (show) {
        place();
        raise();
    }
    setVisible(show);
}

void CheckinBadge::place() {
    // The largest spot by an edge of the screen that covers none of the
    // screen's own parts (the photo frame, title, caption, buttons): the
    // look is the organiser's, so the spot is found, not fixed.
    const QRect area = parentWidget()->rect();
    QVector<QRect> taken;
    for (QWidget* w : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = w->geometry();
        if (w != this && w->isVisible() &&
            2 * g.width() * g.height() < area.width() * area.height())
            taken << g;
    }
    const int margin = std::max(8, area.height() / 60);
    for (int side = std::clamp(area.height() / 4, 120, 320); side >= 80; side -= side / 10 + 1) {
        const int h = side + std::max(18, side / 8);
        const int middle = (area.height() - h) / 2;
        const QRect spots[] = {
            {margin, middle, side, h},
            {area.width() - margin - side, middle, side, h},
            {margin, area.height() - margin - h, side, h},
            {area.width() - margin - side, area.height() - margin - h, side, h},
        };
        for (const QRect& spot : spots) {
            const bool free = std::none_of(taken.cbegin(), taken.cend(),
                                           [&spot](const QRect& t) { return t.intersects(spot); });
            if (free && area.contains(spot))
                return setGeometry(spot);
        }
    }
    const int side = 120;
    setGeometry(margin, area.height() - margin - side - 18, side, side + 18);
}

bool CheckinBadge::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void CheckinBadge::paintEvent(QPaintEvent*) {
    if (m_code.isNull())
        return;
    QPainter p(this);
    const int side = width();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), 8, 8);
    // Whole pixels per module keep every module sharp.
    const int scale = std::max(1, side / m_code.width());
    const int drawn = m_code.width() * scale;
    const int offset = (side - drawn) / 2;
    p.drawImage(QRect(offset, offset, drawn, drawn), m_code);
    QFont f = font();
    f.setPixelSize(std::max(12, (height() - side) * 3 / 4));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(179, 20, 28));
    p.drawText(QRect(0, side - offset / 2, side, height() - side + offset / 2), Qt::AlignCenter,
               kCaption);
}
