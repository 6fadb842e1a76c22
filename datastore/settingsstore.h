#pragma once

#include <QSize>
#include <QString>

class DbSession;

// Keys of the suite's own settings (table vanteo_settings). A key that is
// not stored reads as the default its caller gives.
namespace SettingKeys {
// Draw screen: the name under the rolling photo, the winner's name at the stop.
inline const QString kShowRollingName = QStringLiteral("screen.rollingName");
inline const QString kShowWinnerName = QStringLiteral("screen.winnerName");
// Draw screen: the winner is picked at the press and the roll slows down to it.
inline const QString kUntargetableFinish = QStringLiteral("screen.untargetableFinish");
// "Y": while idle the draw screen shows the faces of everyone checked in.
inline const QString kSigninWall = QStringLiteral("screen.signinWall");
// The size photos join the roster at, "<width>x<height>" (640x480 when not
// stored): check-in uploads are brought down to it.
inline const QString kRosterPhotoSize = QStringLiteral("roster.photoSize");

// Phone check-in: the event's secret that every phone request carries.
inline const QString kCheckinToken = QStringLiteral("checkin.token");
// The address phones open, while a check-in server runs ("" when none).
inline const QString kCheckinUrl = QStringLiteral("checkin.url");
// The lock file the running check-in server holds, to tell it still lives.
inline const QString kCheckinLock = QStringLiteral("checkin.lock");
// "Y": one phone may register more than one participant.
inline const QString kCheckinAllowRepeat = QStringLiteral("checkin.allowRepeat");
// "Y": the draw screen shows the check-in code while no draw is rolling.
inline const QString kCheckinCodeOnScreen = QStringLiteral("checkin.codeOnScreen");
// The address, port and uploads per address the organiser last started the check-in with.
inline const QString kCheckinAddress = QStringLiteral("checkin.address");
inline const QString kCheckinPort = QStringLiteral("checkin.port");
inline const QString kCheckinUploadsPerAddress = QStringLiteral("checkin.uploadsPerAddress");

} // namespace SettingKeys

// Settings of the suite's own beyond the nine tables, one text value per
// key. Failures throw DbError.
class SettingsStore {
public:
    explicit SettingsStore(DbSession& db) : m_db(db) {}

    QString text(const QString& key, const QString& fallback = QString());
    // "Y" or "N"; anything else reads as the fallback.
    bool flag(const QString& key, bool fallback);
    // A whole number; anything else reads as the fallback.
    qint64 number(const QString& key, qint64 fallback);
    // "<width>x<height>" with both above 0; anything else reads as the fallback.
    QSize size(const QString& key, const QSize& fallback);

    void setText(const QString& key, const QString& value);
    void setFlag(const QString& key, bool value);
    void setNumber(const QString& key, qint64 value);
    void setSize(const QString& key, const QSize& value);

private:
    DbSession& m_db;
};
