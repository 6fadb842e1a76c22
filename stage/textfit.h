#pragma once

#include <QFont>
#include <QString>

// Fitting a line of text into a width: the font shrinks first (down to a
// share of its size), and only then is the text cut with an ellipsis. A tail
// that must stay readable (a prize's "(3/10)") is never cut.
namespace TextFit {

struct Fitted {
    QFont font;
    QString text;
};

Fitted fit(const QFont& font, const QString& text, int width, qreal minScale = 0.6,
           const QString& keep = QString());

// The "(k/n)" at the end of a prize caption, empty when there is none.
QString counterOf(const QString& caption);

} // namespace TextFit
