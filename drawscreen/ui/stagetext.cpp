#include "drawscreen/ui/stagetext.h"

#include "stage/stagepainter.h"

#include <QFontMetrics>
#include <QPainter>

StageText::StageText(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void StageText::setText(const QStringList& lines, const QFont& font, const QColor& colour) {
    if (lines == m_lines && font == m_font && colour == m_colour)
        return;
    m_lines = lines;
    m_font = font;
    m_colour = colour;
    m_painted = QPixmap();
    update();
}

void StageText::resizeEvent(QResizeEvent* event) {
    m_painted = QPixmap();
    QWidget::resizeEvent(event);
}

void StageText::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    if (m_painted.isNull() && !size().isEmpty()) {
        m_painted = QPixmap((QSizeF(size()) * dpr).toSize());
        m_painted.setDevicePixelRatio(dpr);
        m_painted.fill(Qt::transparent);
        QPainter p(&m_painted);
        const int line = QFontMetrics(m_font).height();
        for (int i = 0; i < m_lines.size(); ++i)
            StagePainter::paintText(p, QRect(0, i * line, width(), line), m_lines[i], m_font,
                                    m_colour);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_painted);
}
