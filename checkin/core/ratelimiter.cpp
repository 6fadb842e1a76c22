/*
 * Keeps one token bucket per client address in a hash under one mutex; allow refills a bucket for
 * the time since its last use, then spends one token.
 */
#include "checkin/core/ratelimiter.h"

#include <algorithm>

RateLimiter::RateLimiter(int burst, std::chrono::milliseconds refill)
    : m_burst(burst), m_refill(refill) {
}

bool RateLimiter::allow(const QString& address, Clock::time_point now) {
    if (m_burst <= 0)
        return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_buckets.size() > 100000)
        m_buckets.clear(); // a flood of addresses: start over rather than grow
    auto it = m_buckets.find(address);
    if (it == m_buckets.end())
        it = m_buckets.insert(address, Bucket{double(m_burst), now});
    Bucket& b = it.value();
    const double elapsed = std::chrono::duration<double, std::milli>(now - b.last).count();
    // Example: with burst 5 and refill 1000 ms, an emptied bucket asked again 2500 ms later holds
    // 2.5 tokens, so it allows two requests and refuses the third.
    if (m_refill.count() > 0 && elapsed > 0)
        b.tokens = std::min(double(m_burst), b.tokens + elapsed / double(m_refill.count()));
    b.last = std::max(b.last, now);
    if (b.tokens < 1.0)
        return false;
    b.tokens -= 1.0;
    return true;
}
