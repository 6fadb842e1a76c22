/*
 * Shows who has signed in: a count, the newest person's large face with a welcome line, and the
 * latest others as small faces, all over a dark veil. setPeople and setPlace go through relayout,
 * which takes rectangles from SigninWallLayout::of, moves the widget onto them and asks for
 * pictures. Each picture is read on m_work in the background and posted back to delivered on this
 * widget's thread. There it is stored in m_pictures by path, with the side it was prepared for.
 * m_pending keeps the side in flight per path so requests are not repeated.
 */
#include "drawscreen/ui/signinwall.h"

#include "imaging/photocache.h"
#include "imaging/photoloader.h"
#include "stage/stagepainter.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>

namespace {

// `image` scaled (down only) so that it still covers a square of `side`.
QImage covering(const QImage& image, int side) {
    if (image.isNull() || side <= 0)
        return image;
    const int shorter = std::min(image.width(), image.height());
    if (shorter <= side)
        return image;
    // Example: 800×600 for side 200 becomes about 267×200. Images already at or under the side are
    // returned unscaled.
    return image.scaled(image.size() * (qreal(side) / shorter), Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

} // namespace

SigninWall::SigninWall(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("signinWall"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

SigninWall::~SigninWall() {
    // Queued jobs are dropped and running ones awaited, since each job captures this.
    m_work.cancelPending();
    m_work.waitForDone();
}

void SigninWall::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_work.cancelPending();
    // Forgetting the pending sides lets showEvent request again. A job already running still
    // delivers, and delivered then has no entry to remove.
    m_pending.clear();
}

void SigninWall::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    requestPictures();
}

void SigninWall::setPeople(const QVector<Person>& people) {
    if (people == m_people)
        return;
    m_people = people;
    // Faces of people no longer on the list (deleted from the roster) go.
    QSet<QString> wanted;
    for (const Person& p : m_people)
        wanted.insert(p.photo);
    for (auto it = m_pictures.begin(); it != m_pictures.end();)
        it = wanted.contains(it.key()) ? std::next(it) : m_pictures.erase(it);
    relayout();
}

void SigninWall::setPlace(const QRect& frame, const QVector<QRect>& keepClear) {
    if (frame == m_frame && keepClear == m_keepClear)
        return;
    m_frame = frame;
    m_keepClear = keepClear;
    relayout();
}

void SigninWall::setCache(const QString& folder, const QSize& box, bool enlarge) {
    m_cacheFolder = folder;
    m_cacheBox = box;
    m_cacheEnlarge = enlarge;
}

void SigninWall::setTextStyle(const QFont& font, const QColor& colour) {
    m_font = font;
    m_colour = colour;
    update();
}

void SigninWall::relayout() {
    m_layout = SigninWallLayout::of(m_frame, m_keepClear, int(m_people.size()));
    // Without a valid area the widget shrinks to nothing at the frame's corner.
    setGeometry(m_layout.area.isValid() ? m_layout.area : QRect(m_frame.topLeft(), QSize(0, 0)));
    requestPictures();
    update();
}

QString SigninWall::countText() const {
    return SigninWallLayout::countText(int(m_people.size()));
}

QString SigninWall::welcomeText() const {
    return m_people.isEmpty() ? QString() : SigninWallLayout::welcomeText(m_people.last().name);
}

QVector<SigninWall::Person> SigninWall::cellPeople() const {
    // The latest of the others when not all of them fit.
    const int others = std::max(0, int(m_people.size()) - 1);
    const int shown = std::min(others, int(m_layout.cells.size()));
    // Example: with 10 people and 4 cells, others is 9 and people 5 to 8 are shown. The last
    // person, index 9, takes the big photo.
    return m_people.mid(others - shown, shown);
}

void SigninWall::requestPictures() {
    if (!m_layout.area.isValid())
        return;
    const qreal dpr = devicePixelRatioF();
    // The newest first: it is the one the hall looks at.
    if (m_layout.bigPhoto.isValid() && !m_people.isEmpty())
        request(m_people.last().photo, int(m_layout.bigPhoto.width() * dpr));
    const QVector<Person> cells = cellPeople();
    // Backwards, so the newest of the small faces is queued first.
    for (auto it = cells.crbegin(); it != cells.crend(); ++it)
        request(it->photo, int(m_layout.cells.value(0).width() * dpr));
}

void SigninWall::request(const QString& path, int side) {
    if (path.isEmpty() || side <= 0)
        return;
    const auto have = m_pictures.constFind(path);
    // A picture at least this large is kept. So is a stored null image, meaning a load that failed
    // is not tried again.
    if (have != m_pictures.cend() && (have->side >= side || have->image.isNull()))
        return;
    // QHash::value gives 0 for a path not in flight. A request of the same or larger side already
    // running makes this one redundant.
    if (m_pending.value(path) >= side)
        return;
    m_pending.insert(path, side);
    // Settings are copied into the job so the worker thread never reads members.
    const QString folder = m_cacheFolder;
    const QSize box = m_cacheBox;
    const bool enlarge = m_cacheEnlarge;
    m_work.start([this, path, side, folder, box, enlarge] {
        // The display cache's picture at the frame's size is small and read
        // fast; without it the photo is decoded scaled down while reading.
        QImage image;
        if (!folder.isEmpty() && box.isValid())
            image = PhotoCache(folder).load(path, box, enlarge);
        if (image.isNull())
            image = PhotoLoader::loadFitted(path, QSize(side * 2, side * 2), false);
        image = covering(image, side);
        QMetaObject::invokeMethod(
            this, [this, path, side, image] { delivered(path, side, image); },
            Qt::QueuedConnection);
    });
}

void SigninWall::delivered(const QString& path, int side, const QImage& image) {
    // Only the delivery matching the side last requested clears the mark. A smaller, earlier job
    // must not hide a larger one still running.
    if (m_pending.value(path) == side)
        m_pending.remove(path);
    if (!std::any_of(m_people.cbegin(), m_people.cend(),
                     [&path](const Person& p) { return p.photo == path; }))
        return; // left the list meanwhile
    Picture& picture = m_pictures[path];
    // The first result is stored even when null, and later ones only when larger.
    if (picture.image.isNull() || side > picture.side) {
        picture.image = image;
        picture.side = side;
    }
    update();
}

void SigninWall::waitForIdle() {
    while (!m_pending.isEmpty()) {
        m_work.waitForDone();
        // Runs the queued delivered calls. It repeats until every pending mark has been cleared.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void SigninWall::paintFace(QPainter& p, const QRect& box, const Person& person, bool large) {
    const qreal radius = std::max(3, box.width() / 14);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(box), radius, radius);
    p.save();
    p.setClipPath(shape);
    const Picture picture = m_pictures.value(person.photo);
    if (!picture.image.isNull()) {
        // Cut around the centre to the square.
        const QSizeF s =
            QSizeF(picture.image.size()).scaled(QSizeF(box.size()), Qt::KeepAspectRatioByExpanding);
        // QRect::center lies up and left of the true centre for even sizes; the added pixel makes
        // up for it.
        const QRectF target(box.center().x() + 1 - s.width() / 2,
                            box.center().y() + 1 - s.height() / 2, s.width(), s.height());
        p.drawImage(target, picture.image);
    } else {
        // Not read yet, or no picture: the name's first character on a card.
        p.fillRect(box, QColor(70, 70, 90, 220));
        QFont f = m_font;
        f.setPixelSize(std::max(8, box.height() / 2));
        p.setFont(f);
        p.setPen(QColor(235, 235, 235));
        p.drawText(box, Qt::AlignCenter, person.name.left(1));
    }
    p.restore();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(large ? QColor(255, 215, 0) : QColor(255, 255, 255, 200),
                  large ? std::max(2, box.width() / 80) : 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}

void SigninWall::paintEvent(QPaintEvent*) {
    if (!m_layout.area.isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // relayout placed the widget at the layout's area, and the layout rectangles are in the
    // parent's coordinates.
    p.translate(-m_layout.area.topLeft()); // the layout is in the parent's coordinates
    // A veil under the faces: the texts read on any background.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRoundedRect(QRectF(m_layout.area), 10, 10);
    p.restore();

    QFont count = m_font;
    count.setBold(true);
    count.setPixelSize(m_layout.countPixels);
    StagePainter::paintText(p, m_layout.countBox, countText(), count, m_colour);

    if (!m_people.isEmpty() && m_layout.bigPhoto.isValid()) {
        paintFace(p, m_layout.bigPhoto, m_people.last(), true);
        QFont welcome = m_font;
        welcome.setBold(true);
        welcome.setPixelSize(m_layout.welcomePixels);
        const QString text = QFontMetrics(welcome).elidedText(welcomeText(), Qt::ElideRight,
                                                              m_layout.welcomeBox.width());
        StagePainter::paintText(p, m_layout.welcomeBox, text, welcome, m_colour);
    }
    const QVector<Person> cells = cellPeople();
    // cellPeople never returns more people than the layout has cells, so the indexing stays in
    // range.
    for (int i = 0; i < cells.size(); ++i)
        paintFace(p, m_layout.cells[i], cells[i], false);
}
