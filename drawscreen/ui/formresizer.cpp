#include "drawscreen/ui/formresizer.h"

#include <QLabel>
#include <cmath>

FormResizer::Saved FormResizer::save(QWidget* w) const {
    Saved s;
    s.widget = w;
    s.bounds = w->geometry();
    s.pointSize = w->font().pointSizeF();
    s.pixelSize = w->font().pixelSize();
    return s;
}

void FormResizer::record(QWidget* form, const QList<QWidget*>& controls) {
    m_formSize = form->size();
    m_saved.clear();
    for (QWidget* w : controls)
        m_saved << save(w);
}

void FormResizer::update(QWidget* control) {
    for (Saved& s : m_saved)
        if (s.widget == control)
            s = save(control);
}

void FormResizer::rescale(const QSize& current) {
    if (m_formSize.isEmpty())
        return;
    const double wx = double(current.width()) / m_formSize.width();
    const double hy = double(current.height()) / m_formSize.height();
    for (const Saved& s : m_saved) {
        QWidget* w = s.widget;
        if (!w)
            continue;
        QFont f = w->font();
        const auto scaled = [&](double size) {
            return std::clamp(int(std::lround(size * hy)), kMinFontSize, kMaxFontSize);
        };
        if (s.pixelSize > 0)
            f.setPixelSize(scaled(s.pixelSize));
        else if (s.pointSize > 0)
            f.setPointSize(scaled(s.pointSize));
        w->setFont(f);
        const QRect b = s.bounds;
        QRect r(int(std::lround(b.x() * wx)), int(std::lround(b.y() * hy)),
                int(std::lround(b.width() * wx)), int(std::lround(b.height() * hy)));
        auto* label = qobject_cast<QLabel*>(w);
        if (label && label->property("autoSize").toBool()) {
            // Labels that size themselves to their text follow their font.
            label->move(r.topLeft());
            label->adjustSize();
        } else {
            w->setGeometry(r);
        }
    }
}
