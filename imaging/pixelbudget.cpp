/*
 * Keeps a byte count shared by all threads under one mutex. reserve() takes a ticket and blocks on
 * the condition variable until its ticket is served and the bytes fit. Each Reservation gives its
 * bytes back through give() when it is released, assigned over or destroyed.
 */
#include "imaging/pixelbudget.h"

#include <algorithm>
#include <utility>

namespace Imaging {

PixelBudget::Reservation::Reservation(Reservation&& other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr)), m_bytes(std::exchange(other.m_bytes, 0)) {
}

// The bytes held before are given back first, so assigning over a live reservation does not keep
// them counted.
PixelBudget::Reservation& PixelBudget::Reservation::operator=(Reservation&& other) noexcept {
    if (this != &other) {
        release();
        m_budget = std::exchange(other.m_budget, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

PixelBudget::Reservation::~Reservation() {
    release();
}

void PixelBudget::Reservation::release() {
    if (m_budget)
        std::exchange(m_budget, nullptr)->give(std::exchange(m_bytes, 0));
}

PixelBudget::PixelBudget(quint64 capacity) : m_capacity(capacity) {
}

PixelBudget& PixelBudget::shared() {
    static PixelBudget budget(kDefaultCapacity);
    return budget;
}

PixelBudget::Reservation PixelBudget::reserve(quint64 bytes) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Fails at once, without taking a ticket, so it never holds up the queue.
    if (bytes > m_capacity)
        return {};
    const quint64 ticket = m_nextTicket++;
    m_changed.wait(lock, [&] {
        // With capacity 100 and 70 used, a request for 50 waits, and a later request for 10 waits
        // behind it even though it would fit.
        return ticket == m_serving && (bytes > m_capacity || m_used + bytes <= m_capacity);
    });
    ++m_serving;
    const bool fits = bytes <= m_capacity; // the capacity may have shrunk meanwhile
    if (fits) {
        m_used += bytes;
        m_peak = std::max(m_peak, m_used);
    }
    lock.unlock();
    m_changed.notify_all(); // the next ticket may go
    return fits ? Reservation(this, bytes) : Reservation();
}

void PixelBudget::give(quint64 bytes) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_used -= std::min(bytes, m_used);
    }
    m_changed.notify_all();
}

quint64 PixelBudget::capacity() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_capacity;
}

void PixelBudget::setCapacity(quint64 bytes) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_capacity = bytes;
    }
    m_changed.notify_all();
}

quint64 PixelBudget::inUse() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_used;
}

quint64 PixelBudget::peak() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peak;
}

int PixelBudget::waiting() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_nextTicket - m_serving);
}

void PixelBudget::resetPeak() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_peak = m_used;
}

} // namespace Imaging
