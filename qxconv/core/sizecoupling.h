#pragma once

#include <optional>

namespace Qxconv {

// Keeps the target width and height in the proportions of the last
// previewed picture while the user types one of them.
class SizeCoupling {
public:
    void setReference(int width, int height);
    int referenceWidth() const { return m_refWidth; }
    int referenceHeight() const { return m_refHeight; }

    // Set while the boxes are filled by the program, so they do not write each other.
    bool syncing = true;

    // The value the other box gets, or nothing when the boxes are not coupled.
    std::optional<int> heightForWidth(int width, bool keepAspect);
    std::optional<int> widthForHeight(int height, bool keepAspect);

private:
    void fillMissingReference();

    int m_refWidth = 640;
    int m_refHeight = 480;
};

} // namespace Qxconv
