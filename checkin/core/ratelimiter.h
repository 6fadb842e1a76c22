#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <mutex>

// Requests allowed per client address: each address has a bucket of `burst`
// requests that refills by one every `refill`. Thread-safe.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // burst 0: no limit.
    RateLimiter(int burst, std::chrono::milliseconds refill);

    // Takes one request from the address's bucket; false when it is empty.
    bool allow(const QString& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };

    int m_burst;
    std::chrono::milliseconds m_refill;
    std::mutex m_mutex;
    QHash<QString, Bucket> m_buckets;
};
