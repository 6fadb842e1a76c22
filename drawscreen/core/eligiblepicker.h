#pragma once

#include "datastore/rosterstore.h"

#include <QHash>
#include <QString>
#include <QVector>

class QRandomGenerator;

// A participant who can still win, as the rolling shows it.
using RollPhoto = PhotoRef;

// The photos that can still win, held in memory for the rolling. Picks are
// uniform over the set, O(1), with randomness from the given generator; a pick
// never repeats the previous one while two or more photos are eligible.
class EligiblePicker {
public:
    explicit EligiblePicker(QRandomGenerator* rng);

    void reset(QVector<RollPhoto> photos);
    bool isEmpty() const { return m_photos.isEmpty(); }
    int size() const { return m_photos.size(); }

    // A uniform pick among all photos other than `notTpid` (when others exist).
    const RollPhoto& pick(qint64 notTpid);
    // `count` different photos (all of them when fewer), every set of that
    // size equally likely: drawn without replacement.
    QVector<RollPhoto> sample(int count);
    bool remove(qint64 tpid);
    bool contains(qint64 tpid) const { return m_index.contains(tpid); }
    // The photo numbers in the set, in no particular order.
    QVector<qint64> numbers() const;

private:
    QRandomGenerator* m_rng;
    QVector<RollPhoto> m_photos;
    QHash<qint64, int> m_index; // tpid -> position in m_photos
};
