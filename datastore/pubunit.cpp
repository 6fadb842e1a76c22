#include "datastore/pubunit.h"

#include <algorithm>

QString FramesToTimeText(quint32 n) {
    const auto two = [](quint32 v) {
        return QString::number(v).rightJustified(2, QLatin1Char('0'));
    };
    const quint32 ff = n % 25;
    const quint32 ss = (n / 25) % 60;
    const quint32 mm = (n / 1500) % 60;
    const quint32 hh = n / 90000;
    return two(hh) + QLatin1Char(':') + two(mm) + QLatin1Char(':') + two(ss) + QLatin1Char('.') +
           two(ff);
}

void SetWaveVolume(qint32 level) {
    const qint32 l = std::clamp(level, 0, OutputVolume::kMaxLevel);
    const auto v = static_cast<quint16>(l * OutputVolume::kStep);
    OutputVolume::instance().setChannels(v, v);
}

OutputVolume& OutputVolume::instance() {
    static OutputVolume volume;
    return volume;
}

void OutputVolume::setChannels(quint16 left, quint16 right) {
    if (left == m_left && right == m_right)
        return;
    m_left = left;
    m_right = right;
    emit changed(linear());
}

float OutputVolume::linear() const {
    return (float(m_left) + float(m_right)) / 2.0f / float(kMaxLevel * kStep);
}
