#include "qxconv/core/sizecoupling.h"

#include <cmath>

namespace Qxconv {

void SizeCoupling::setReference(int width, int height) {
    m_refWidth = width;
    m_refHeight = height;
}

void SizeCoupling::fillMissingReference() {
    if (m_refWidth == 0)
        m_refWidth = 640;
    if (m_refHeight == 0)
        m_refHeight = 480;
}

std::optional<int> SizeCoupling::heightForWidth(int width, bool keepAspect) {
    fillMissingReference();
    if (!keepAspect || syncing)
        return std::nullopt;
    // nearbyint rounds halves to the even number
    return int(std::nearbyint(double(width) * m_refHeight / m_refWidth));
}

std::optional<int> SizeCoupling::widthForHeight(int height, bool keepAspect) {
    fillMissingReference();
    if (!keepAspect || syncing)
        return std::nullopt;
    return int(std::nearbyint(double(height) * m_refWidth / m_refHeight));
}

} // namespace Qxconv
