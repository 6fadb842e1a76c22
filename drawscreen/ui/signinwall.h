#pragma once

#include "imaging/workgroup.h"
#include "stage/signinwalllayout.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QVector>
#include <QWidget>

// The sign-in wall: while the draw screen is idle, the faces of everyone who
// checked in, the newest large with "欢迎 <name>", and "已签到 N 人", where
// the photos roll. SigninWallLayout places the parts; this paints them. The
// faces are read on the display lane, from the display cache when it holds
// them, so the screen never waits for a picture.
class SigninWall : public QWidget {
    Q_OBJECT
public:
    struct Person {
        qint64 key = 0; // the arrival
        QString name;
        QString photo;
        bool operator==(const Person& o) const {
            return key == o.key && name == o.name && photo == o.photo;
        }
    };

    explicit SigninWall(QWidget* parent);
    ~SigninWall() override;

    // Everyone checked in, in arrival order (the newest last).
    void setPeople(const QVector<Person>& people);
    const QVector<Person>& people() const { return m_people; }
    // The frame the wall fills and what it must leave in sight, in the
    // parent's coordinates.
    void setPlace(const QRect& frame, const QVector<QRect>& keepClear);
    // Where the display cache keeps the frame's pictures.
    void setCache(const QString& folder, const QSize& box, bool enlarge);
    void setTextStyle(const QFont& font, const QColor& colour);

    const SigninWallLayout& layout() const { return m_layout; }
    QString countText() const;
    QString welcomeText() const; // empty when nobody came yet
    // The people in the small cells, oldest first.
    QVector<Person> cellPeople() const;
    int loadedCount() const { return int(m_pictures.size()); }
    void waitForIdle(); // tests only

protected:
    void paintEvent(QPaintEvent* event) override;
    // Hidden (a roll starts): faces not yet begun are dropped, so the roll
    // has the display lane to itself; shown again, they are asked for again.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Picture {
        QImage image;
        int side = 0; // the cell side it was read for
    };
    void relayout();
    void requestPictures();
    void request(const QString& path, int side);
    void delivered(const QString& path, int side, const QImage& image);
    void paintFace(QPainter& p, const QRect& box, const Person& person, bool large);

    QVector<Person> m_people;
    QRect m_frame;
    QVector<QRect> m_keepClear;
    SigninWallLayout m_layout;
    QFont m_font;
    QColor m_colour = Qt::white;
    QString m_cacheFolder;
    QSize m_cacheBox;
    bool m_cacheEnlarge = true;
    QHash<QString, Picture> m_pictures;
    QHash<QString, int> m_pending; // path -> side asked for
    Imaging::WorkGroup m_work{Imaging::ThreadBudget::Lane::Display, 2};
};
