#include "drawscreen/core/eligiblepicker.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>

EligiblePicker::EligiblePicker(QRandomGenerator* rng) : m_rng(rng) {
}

void EligiblePicker::reset(QVector<RollPhoto> photos) {
    m_photos = std::move(photos);
    m_index.clear();
    m_index.reserve(m_photos.size());
    for (int i = 0; i < m_photos.size(); ++i)
        m_index.insert(m_photos[i].tpid, i);
}

const RollPhoto& EligiblePicker::pick(qint64 notTpid) {
    Q_ASSERT(!m_photos.isEmpty());
    const int n = m_photos.size();
    const int skip = m_index.value(notTpid, -1);
    if (skip < 0 || n == 1)
        return m_photos[int(m_rng->bounded(quint32(n)))];
    // Uniform over the n-1 others: draw from n-1 slots and step over `skip`.
    int i = int(m_rng->bounded(quint32(n - 1)));
    if (i >= skip)
        ++i;
    return m_photos[i];
}

QVector<RollPhoto> EligiblePicker::sample(int count) {
    // The first `count` steps of a Fisher-Yates shuffle, with the swaps kept
    // aside so the set itself is not touched.
    const int n = m_photos.size();
    count = std::clamp(count, 0, n);
    QHash<int, int> moved; // position -> the position whose photo is there now
    QVector<RollPhoto> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int j = i + int(m_rng->bounded(quint32(n - i)));
        const int atJ = moved.value(j, j);
        moved[j] = moved.value(i, i);
        out.push_back(m_photos[atJ]);
    }
    return out;
}

bool EligiblePicker::remove(qint64 tpid) {
    const auto it = m_index.find(tpid);
    if (it == m_index.end())
        return false;
    const int pos = it.value();
    m_index.erase(it);
    const int last = m_photos.size() - 1;
    if (pos != last) {
        m_photos[pos] = std::move(m_photos[last]);
        m_index[m_photos[pos].tpid] = pos;
    }
    m_photos.removeLast();
    return true;
}

QVector<qint64> EligiblePicker::numbers() const {
    QVector<qint64> out;
    out.reserve(m_photos.size());
    for (const RollPhoto& p : m_photos)
        out.append(p.tpid);
    return out;
}
