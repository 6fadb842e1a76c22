#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace Imaging {

// The memory that pictures being decoded, resized and encoded may hold at
// once, shared by every thread of the process: each conversion reserves
// what it will need before it decodes a pixel and gives it back when done.
// Requests are served in the order they came, so a large picture is not
// starved by small ones; a request larger than the whole budget fails at
// once instead of waiting forever.
class PixelBudget {
public:
    // Holds its bytes until it is destroyed (or moved from).
    class Reservation {
    public:
        Reservation() = default;
        Reservation(Reservation&& other) noexcept;
        Reservation& operator=(Reservation&& other) noexcept;
        ~Reservation();
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

        bool ok() const { return m_budget != nullptr; }
        quint64 bytes() const { return m_bytes; }
        void release();

    private:
        friend class PixelBudget;
        Reservation(PixelBudget* budget, quint64 bytes) : m_budget(budget), m_bytes(bytes) {}
        PixelBudget* m_budget = nullptr;
        quint64 m_bytes = 0;
    };

    explicit PixelBudget(quint64 capacity);
    PixelBudget(const PixelBudget&) = delete;
    PixelBudget& operator=(const PixelBudget&) = delete;

    // The budget every conversion of this process draws from.
    static PixelBudget& shared();
    static constexpr quint64 kDefaultCapacity = 224ull << 20;

    // Waits until `bytes` are free and holds them; an empty reservation when
    // they exceed the capacity.
    Reservation reserve(quint64 bytes);

    quint64 capacity() const;
    void setCapacity(quint64 bytes); // waiting requests are looked at again
    quint64 inUse() const;
    quint64 peak() const; // the most held at once since the last resetPeak()
    int waiting() const;  // requests waiting for room
    void resetPeak();

private:
    void give(quint64 bytes);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    quint64 m_capacity;
    quint64 m_used = 0;
    quint64 m_peak = 0;
    quint64 m_nextTicket = 0; // requests are served in ticket order
    quint64 m_serving = 0;
};

} // namespace Imaging
