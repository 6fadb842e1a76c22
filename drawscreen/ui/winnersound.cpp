#include "drawscreen/ui/winnersound.h"

#include "player/outputvolume.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSound, "vanteo.sound", QtWarningMsg)

WinnerSound::WinnerSound(QObject* parent) : QObject(parent) {
}

void WinnerSound::play(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_output = new QAudioOutput(this);
        m_output->setVolume(OutputVolume::instance().linear());
        connect(&OutputVolume::instance(), &OutputVolume::changed, m_output,
                &QAudioOutput::setVolume);
        m_player->setAudioOutput(m_output);
        connect(m_player, &QMediaPlayer::errorOccurred, this,
                [](QMediaPlayer::Error, const QString& text) {
                    qCInfo(lcSound) << "winner sound not played:" << text;
                });
    }
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}
