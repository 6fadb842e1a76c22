/*
 * Rebuilds the builder's work list with the new photos first and earlier ones after, at the draw
 * screen's noted size.
 */
#include "imaging/photocacherefresh.h"

#include "imaging/photocache.h"

PhotoCacheRefresh::PhotoCacheRefresh(const QString& installDir)
    : m_folder(PhotoCache::folderOf(installDir)) {
}

void PhotoCacheRefresh::refresh(const QStringList& photos) {
    QSize box;
    bool enlarge = false;
    // No noted size: nothing is handed on and the list stays as it was.
    if (!PhotoCache(m_folder).rememberedBox(&box, &enlarge))
        return;
    // The newest first; entries already made are only checked again.
    QStringList order = photos;
    for (const QString& p : std::as_const(m_photos))
        if (!photos.contains(p))
            order << p;
    for (const QString& p : photos)
        m_known.insert(p);
    m_photos = order;
    m_builder.build(m_folder, m_photos, box, enlarge);
}
