// The integer rectangle of every collision and visibility test, and the point distance of
// explosion radii.
#pragma once

class Rectangle_t {
public:
    Rectangle_t() = default;
    Rectangle_t(int x, int y, int w, int h) : x(x), y(y), w(w), h(h) {}

    // On each axis the rectangle that starts first (this one on a tie) must reach strictly
    // past the other's start, so edge-touching rectangles do not meet; on a tie only this
    // rectangle's extent counts (a zero rectangle meets nothing, yet is met).
    bool IntersectWith(Rectangle_t const& other) const;
    void GetCenterPosition(int* cx, int* cy) const;

    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The squared distance is formed in 32-bit integers (wrapping like the original arithmetic),
// then rooted in single precision.
float GetPointsDistance(int x1, int y1, int x2, int y2);
