#pragma once

#include <QColor>

// The 16 standard colours a stored colour index (0..15) names, in the order
// both programs show them: black, maroon, green, olive, navy, purple, teal,
// silver, gray, red, lime, yellow, blue, fuchsia, aqua, white.
namespace Palette {

constexpr int kCount = 16;
QColor color(int index);          // an index outside 0..15 gives black
int indexOf(const QColor& color); // -1 when it is none of the 16

} // namespace Palette
