/*
 * Keeps a count of live limits under one mutex: the first limit saves ImageMagick's process-wide
 * thread limit, each limit sets its own, and the last one to end restores the saved value.
 */
#include "imaging/magickthreadlimit.h"

#include "imaging/magickenv.h"

#include <Magick++.h>

#include <mutex>

namespace Imaging {
namespace {

std::mutex g_mutex;
int g_limits = 0;                        // limits alive
MagickCore::MagickSizeType g_before = 0; // the limit before the first of them

} // namespace

// m_active stays false for 0, so such a limit never touches the count, not even in the destructor.
MagickThreadLimit::MagickThreadLimit(unsigned threads) : m_active(threads > 0) {
    if (!m_active)
        return;
    ensureMagick();
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_limits++ == 0)
        g_before = Magick::ResourceLimits::thread();
    Magick::ResourceLimits::thread(threads);
}

MagickThreadLimit::~MagickThreadLimit() {
    if (!m_active)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (--g_limits == 0)
        Magick::ResourceLimits::thread(g_before);
}

unsigned MagickThreadLimit::current() {
    ensureMagick();
    return unsigned(Magick::ResourceLimits::thread());
}

} // namespace Imaging
