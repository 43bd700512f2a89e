#include "Rectangle.h"

#include <cmath>
#include <cstdint>

namespace {

// The sums in 64 bits: identical to 32-bit sums wherever those do not overflow, and defined
// where they would.
bool AxisOverlaps(int start, int extent, int otherStart, int otherExtent) {
    if (start > otherStart) return static_cast<long long>(otherStart) + otherExtent > start;
    return static_cast<long long>(start) + extent > otherStart;
}

} // namespace

bool Rectangle_t::IntersectWith(Rectangle_t const& other) const {
    return AxisOverlaps(x, w, other.x, other.w) && AxisOverlaps(y, h, other.y, other.h);
}

void Rectangle_t::GetCenterPosition(int* cx, int* cy) const {
    *cx = x + w / 2;
    *cy = y + h / 2;
}

float GetPointsDistance(int x1, int y1, int x2, int y2) {
    const std::uint32_t dx = static_cast<std::uint32_t>(x1) - static_cast<std::uint32_t>(x2);
    const std::uint32_t dy = static_cast<std::uint32_t>(y1) - static_cast<std::uint32_t>(y2);
    const auto squared = static_cast<std::int32_t>(dx * dx + dy * dy);
    return std::sqrt(static_cast<float>(squared));
}
