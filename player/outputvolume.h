#pragma once

#include <QObject>

// Sets the programs' own output volume, the same on both channels: level
// 0 (silent) .. 13 (full); levels outside that range are held to it.
void SetWaveVolume(qint32 level);

// Process-wide output volume that every player and sound follows.
class OutputVolume : public QObject {
    Q_OBJECT
public:
    static OutputVolume& instance();
    static constexpr int kMaxLevel = 13;
    static constexpr quint16 kStep = 5000;

    void setChannels(quint16 left, quint16 right);
    quint16 left() const { return m_left; }
    quint16 right() const { return m_right; }
    float linear() const; // 0..1 for audio outputs

signals:
    void changed(float linear);

private:
    OutputVolume() = default;
    quint16 m_left = kMaxLevel * kStep;
    quint16 m_right = kMaxLevel * kStep;
};
