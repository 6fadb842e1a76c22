/*
 * Shows the phone check-in's QR code as an overlay while the draw is idle. A timer calls refresh
 * every kPollMs for the widget's whole life. refresh reads the on-screen setting and the live
 * check-in address, encodes a new code only when the address changes, and hands visibility to
 * showCode. showCode needs both a code and a non-empty spot. setIdle and setSpot both end in
 * refresh or hide, and paintEvent draws the code on a white card with the caption below.
 */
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
    // Clicks pass through to whatever lies under the code.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts hidden; the first refresh decides.
    hide();
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CheckinBadge::refresh);
    m_poll.start();
}

void CheckinBadge::setIdle(bool idle) {
    m_idle = idle;
    // Leaving idle hides at once without a database read; entering idle reads at once instead of
    // waiting up to kPollMs.
    if (!idle)
        hide();
    else
        refresh();
}

void CheckinBadge::refresh() {
    // m_url and m_code are kept while hidden, so a return to the same address needs no new
    // encoding.
    if (!m_idle || !IsDatabaseOpen(m_db))
        return showCode(false);
    QString url;
    try {
        // A DbError from either read leaves url empty, which clears the code just as a stopped
        // check-in would.
        if (SettingsStore(m_db).flag(SettingKeys::kCheckinCodeOnScreen, false))
            url = CheckinPresence::LiveUrl(m_db);
    } catch (const DbError&) {
        url.clear(); // the screen goes on without the code
    }
    // Each poll costs a string compare when nothing changed; the encoding runs only on a new
    // address.
    if (url != m_url) {
        m_url = url;
        m_code = url.isEmpty() ? QImage() : QrCode::Encode(url);
        update();
    }
    showCode(!m_code.isNull());
}

void CheckinBadge::showCode(bool show) {
    show = show && !m_spot.isEmpty(); // no spot that covers nothing: no code
    if (show) {
        place();
        raise();
    }
    setVisible(show);
}

void CheckinBadge::setSpot(const QRect& spot) {
    m_spot = spot;
    // A new spot while hidden and not idle is only stored; the next refresh places it.
    if (isVisible() || m_idle)
        refresh();
}

void CheckinBadge::place() {
    setGeometry(m_spot);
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
    // The caption band is the height below the width×width square. A height of 160 and width of
    // 120 give 40 × 3/4 = 30 px.
    f.setPixelSize(std::max(12, (height() - side) * 3 / 4));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(179, 20, 28));
    // The caption rect starts half an offset above the square's bottom, inside the code's margin.
    // With width 120 and offset 10, it starts at y 115.
    p.drawText(QRect(0, side - offset / 2, side, height() - side + offset / 2), Qt::AlignCenter,
               kCaption);
}
