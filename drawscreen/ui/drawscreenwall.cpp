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
    return m_lookLoaded && !m_engine.isRolling() && !m_engine.isFinishing() &&
           !m_engine.isSaving() && !m_rollTimer.isActive() && m_shownWinner.tpid == 0 &&
           m_gridWinners.isEmpty() && !m_endPanel->isVisible();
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
            show = SettingsStore(m_db).flag(SettingKeys::kSigninWall, false);
            if (show) {
                QVector<SigninWall::Person> people;
                for (const Arrival& a : CheckinStore(m_db).list())
                    people.append({a.iid, a.xm, a.pzpath});
                m_signinWall->setPeople(people);
            }
        } catch (const DbError& e) {
            qCWarning(lcScreen) << "reading the check-ins for the wall:" << e.message();
            show = false; // the draw goes on without the wall
        }
    }
    if (show) {
        placeSigninWall();
        m_signinWall->stackUnder(m_titleLabel);
    }
    m_signinWall->setVisible(show);
}
