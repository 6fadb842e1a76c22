#include "qxconv/core/sizecoupling.h"

#include <cmath>

namespace qxconv {

void SizeCoupling::setReference(int width, int height) {
    refWidth_ = width;
    refHeight_ = height;
}

void SizeCoupling::fillMissingReference() {
    if (refWidth_ == 0)
        refWidth_ = 640;
    if (refHeight_ == 0)
        refHeight_ = 480;
}

std::optional<int> SizeCoupling::heightForWidth(int width, bool keepAspect) {
    fillMissingReference();
    if (!keepAspect || syncing)
        return std::nullopt;
    // nearbyint rounds halves to the even number
    return int(std::nearbyint(double(width) * refHeight_ / refWidth_));
}

std::optional<int> SizeCoupling::widthForHeight(int height, bool keepAspect) {
    fillMissingReference();
    if (!keepAspect || syncing)
        return std::nullopt;
    return int(std::nearbyint(double(height) * refWidth_ / refHeight_));
}

} // namespace qxconv
