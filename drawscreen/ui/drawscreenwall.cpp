// The sign-in wall on the draw screen: when it may show, where it goes, and
// what it shows (everyone who checked in, read with the idle check).
#include "datastore/checkinstore.h"
#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/settingsstore.h"
#include "drawscreen/ui/drawscreen.h"
#include "drawscreen/ui/signinwall.h"
#include "imaging/palette.h"
#include "imaging/photocache.h"

#include <QLabel>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcScreen)

bool DrawScreen::signinWallMayShow() const {
    // The last winner of an earlier session may be on the screen at rest.
    return m_lookLoaded && m_stage.atRest() && m_shownWinner.tpid == 0;
}

void DrawScreen::placeSigninWall() {
    if (!m_signinWall)
        return;
    const StageGeometry& g = m_geometry;
    QVector<QRect> keepClear{g.title, g.startButton, g.trophy, g.hint, g.caption};
    if (m_statusLabel->isVisible())
        keepClear << m_statusLabel->geometry();
    m_signinWall->setPlace(g.frame, keepClear);
    m_signinWall->setCache(PhotoCache::folderOf(m_installDir), photoBox(), m_setup.look.stretch);
    m_signinWall->setTextStyle(g.titleFont, Palette::color(m_setup.look.ztys));
}

void DrawScreen::refreshSigninWall() {
    if (!m_signinWall)
        return;
    bool show = signinWallMayShow() && IsDatabaseOpen(m_db);
    if (show) {
        try {
            // Nothing committed since the last reading: setting and people stand.
            const DataStamp stamp = CheckinStore(m_db).changeStamp();
            if (!stamp.isValid() || stamp != m_wallStamp) {
                m_wallWanted = SettingsStore(m_db).flag(SettingKeys::kSigninWall, false);
                if (m_wallWanted) {
                    QVector<SigninWall::Person> people;
                    for (const Arrival& a : CheckinStore(m_db).list())
                        people.append({a.iid, a.xm, a.pzpath});
                    m_signinWall->setPeople(people);
                }
                m_wallStamp = stamp;
            }
            show = m_wallWanted;
        } catch (const DbError& e) {
            qCWarning(lcScreen) << "reading the check-ins for the wall:" << e.message();
            m_wallStamp = DataStamp();
            show = false; // the draw goes on without the wall
        }
    }
    if (show) {
        placeSigninWall();
        m_signinWall->stackUnder(m_titleLabel);
    }
    m_signinWall->setVisible(show);
}
