#pragma once

#include "imaging/orderedworkers.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Imaging {

// Computes task(0)..task(count-1) on several threads (one per core unless
// told otherwise) and hands the results to one consumer in index order.
// Workers run at most `lookAhead` items ahead of the consumer, so finished
// results waiting to be taken stay few. Cancelling starts no further item
// and hands out nothing more; the destructor cancels and waits for the items
// still running. While the pool runs it limits ImageMagick's own threads
// (see OrderedPoolOptions::magickThreads).
//
//     OrderedPool<Out> pool(inputs.size(), [&](size_t i) { return convert(inputs[i]); });
//     while (std::optional<Out> out = pool.next())
//         write(*out); // in input order
//
// A task that throws loses only its own item: next() rethrows the exception
// in that item's place, and the following call goes on with the next item.
template <typename Result> class OrderedPool {
public:
    using Task = std::function<Result(size_t index)>;

    OrderedPool(size_t count, Task task, const OrderedPoolOptions& options = {})
        : m_task(std::move(task)), m_results(count),
          m_workers(
              count, [this](size_t i) { m_results[i].emplace(m_task(i)); }, options) {}

    // The next result in order, waiting for it; nothing at the end or once cancelled.
    std::optional<Result> next() { return take(m_workers.waitNext()); }
    // The next result in order if it is ready; nothing otherwise.
    std::optional<Result> takeReady() { return take(m_workers.takeReady()); }
    void cancel() { m_workers.cancel(); }
    int threads() const { return m_workers.threads(); }

private:
    std::optional<Result> take(std::optional<size_t> index) {
        if (!index)
            return std::nullopt;
        std::optional<Result> result = std::move(m_results[*index]);
        m_results[*index].reset();
        return result;
    }

    // The workers are declared last: they start in the constructor once the
    // task and the result slots exist, and they stop before those go away.
    Task m_task;
    std::vector<std::optional<Result>> m_results;
    OrderedWorkers m_workers;
};

} // namespace Imaging
