#pragma once

namespace Imaging {

// Limits ImageMagick's own threads while it lives. Work that already keeps
// every core busy (several pictures at once) sets 1 so the cores are not
// oversubscribed. ImageMagick's limit is process-wide: limits that overlap
// share it (the latest one wins), and the limit from before the first is
// restored when the last one ends.
class MagickThreadLimit {
public:
    explicit MagickThreadLimit(unsigned threads); // 0: changes nothing
    ~MagickThreadLimit();
    MagickThreadLimit(const MagickThreadLimit&) = delete;
    MagickThreadLimit& operator=(const MagickThreadLimit&) = delete;

    // ImageMagick's thread limit now.
    static unsigned current();

private:
    bool m_active = false;
};

} // namespace Imaging
