#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

// A text of the stage (the title's lines, the prize caption, the hint by the
// trophy), painted as StagePainter paints it in the settings program's
// preview: centred, with a halo that keeps it readable on any background.
// Clicks pass through to what lies under it.
class StageText : public QWidget {
    Q_OBJECT
public:
    explicit StageText(QWidget* parent = nullptr);

    void setText(const QStringList& lines, const QFont& font, const QColor& colour);
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    const QFont& textFont() const { return m_font; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList m_lines;
    QFont m_font;
    QColor m_colour;
    QPixmap m_painted; // drawn once per text and size: a roll repaints it often
};
