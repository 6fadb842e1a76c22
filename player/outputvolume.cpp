/*
 * Holds one process-wide volume as two 16-bit channel levels, maps the 0..13 level onto them and
 * reports each real change as one linear value.
 */
#include "player/outputvolume.h"

#include <algorithm>

// Level 13 gives 13 × 5000 = 65000 on each channel; level 20 is held to 13 and -1 to 0.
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
    // Both channels at 32500 give 65000 / 2 / 65000 = 0.5.
    return (float(m_left) + float(m_right)) / 2.0f / float(kMaxLevel * kStep);
}
