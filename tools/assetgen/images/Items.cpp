// The bomb, the item pictures (hearts, bomb, ketchup and their "max up" kinds) and the rolling bomb.
#include "Artwork.h"

#include <cmath>

namespace {

const Rgba kLine = Hex(0x1c1420);
const float kPi = static_cast<float>(M_PI);

std::vector<Vec2> Star(Vec2 c, float outer, float inner, int points, float turn = 0.f) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn - kPi / 2 + kPi * i / points;
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}

void Spark(Canvas& c, Vec2 at, float size) {
    c.Fill(shape::Circle(at, size * 1.3f), Hex(0xffb020, 0.35f));
    c.Fill(shape::Polygon(Star(at, size, size * 0.38f, 4, 0.3f)), Hex(0xffd23a));
    c.Fill(shape::Polygon(Star(at, size * 0.6f, size * 0.25f, 4, 1.1f)), Hex(0xfff6c8));
}

Field Heart(Vec2 c, float s) {
    const Field lobes = shape::Union(shape::Circle({c.x - s * 0.5f, c.y - s * 0.25f}, s * 0.56f),
                                     shape::Circle({c.x + s * 0.5f, c.y - s * 0.25f}, s * 0.56f));
    const Field tip = shape::Polygon({{c.x - s * 1.02f, c.y - s * 0.05f},
                                      {c.x, c.y + s * 1.05f},
                                      {c.x + s * 1.02f, c.y - s * 0.05f},
                                      {c.x, c.y - 0.3f * s}});
    return shape::Union(lobes, tip);
}

void PaintHeart(Canvas& c, Vec2 at, float s) {
    const Rgba red = Hex(0xe8344a);
    c.Outlined(Heart(at, s), paint::Shaded(red, {at.x, at.y}, s * 1.1f, s, 0.35f), kLine, 1.6f);
    // A soft gloss, not a white spot: the panel's white numbers cross the heart's middle.
    c.Fill(shape::Ellipse({at.x - s * 0.55f, at.y - s * 0.5f}, s * 0.2f, s * 0.12f), Hex(0xffd8dc, 0.45f));
}

void PaintBottle(Canvas& c, Vec2 at, float s) {
    // A ketchup squeeze bottle standing upright: red body, white cap and nozzle, a tomato label.
    const Rgba red = Hex(0xd42a1e);
    const Field body = shape::Box({at.x, at.y + s * 0.25f}, {s * 0.55f, s * 0.8f}, s * 0.32f);
    const Field shoulder = shape::Polygon({{at.x - s * 0.5f, at.y - s * 0.3f},
                                           {at.x - s * 0.22f, at.y - s * 0.72f},
                                           {at.x + s * 0.22f, at.y - s * 0.72f},
                                           {at.x + s * 0.5f, at.y - s * 0.3f}});
    c.Outlined(shape::Union(body, shoulder), paint::Shaded(red, at, s * 0.6f, s, 0.35f), kLine, 1.5f);
    const Field cap = shape::Box({at.x, at.y - s * 0.82f}, {s * 0.27f, s * 0.14f}, 1.5f);
    c.Outlined(cap, Hex(0xf2eee2), kLine, 1.3f);
    const Field nozzle = shape::Polygon({{at.x - s * 0.13f, at.y - s * 0.94f},
                                         {at.x - s * 0.05f, at.y - s * 1.2f},
                                         {at.x + s * 0.05f, at.y - s * 1.2f},
                                         {at.x + s * 0.13f, at.y - s * 0.94f}});
    c.Outlined(nozzle, Hex(0xffffff), kLine, 1.2f);
    // The pale label sits low on the body, below where the panel writes its numbers over the icon.
    const Field label = shape::Box({at.x, at.y + s * 0.56f}, {s * 0.55f, s * 0.22f}, 1.f);
    c.Fill(label, Hex(0xfbf3da));
    c.Fill(shape::Circle({at.x, at.y + s * 0.6f}, s * 0.14f), Hex(0xe23b2e));
    c.Fill(shape::Ellipse({at.x, at.y + s * 0.45f}, s * 0.11f, s * 0.045f), Hex(0x3f9a3a));
    c.Fill(shape::Box({at.x - s * 0.32f, at.y - s * 0.05f}, {s * 0.07f, s * 0.32f}, 1.f),
           Hex(0xffffff, 0.3f));
}

// The golden "max up" mark: a glow ring behind, and an up-arrow badge in the corner.
void MaxUpBehind(Canvas& c) {
    c.Fill(shape::Circle({32, 32}, 29), [](Vec2 p) {
        const float d = Length(p - Vec2{32, 32}) / 29.f;
        return Hex(0xffe27a, 0.55f * (1.f - d * d));
    });
    for (int i = 0; i < 8; ++i) {
        const float a = kPi * i / 4 + kPi / 8;
        const Vec2 tip{32 + std::cos(a) * 30, 32 + std::sin(a) * 30};
        c.Fill(shape::Polygon({{32 + std::cos(a - 0.12f) * 20, 32 + std::sin(a - 0.12f) * 20},
                               tip,
                               {32 + std::cos(a + 0.12f) * 20, 32 + std::sin(a + 0.12f) * 20}}),
               Hex(0xffd84a, 0.7f));
    }
}

void MaxUpBadge(Canvas& c) {
    const Vec2 b{50, 50};
    c.Outlined(shape::Circle(b, 10.5f), paint::Shaded(Hex(0x2fb24a), b, 10.5f, 10.5f, 0.3f), kLine, 1.6f);
    const Field arrow = shape::Polygon({{b.x, b.y - 7.5f},
                                        {b.x + 6.5f, b.y - 0.5f},
                                        {b.x + 2.5f, b.y - 0.5f},
                                        {b.x + 2.5f, b.y + 6.5f},
                                        {b.x - 2.5f, b.y + 6.5f},
                                        {b.x - 2.5f, b.y - 0.5f},
                                        {b.x - 6.5f, b.y - 0.5f}});
    c.Outlined(arrow, Hex(0xffffff), Hex(0x1a5a28), 1.f);
}

Canvas Item(int kind) {
    Canvas c(64, 64);
    const bool maxUp = kind >= 3;
    if (maxUp) MaxUpBehind(c);
    switch (kind % 3) {
    case 0:
        PaintHeart(c, {32, 32}, maxUp ? 20.f : 18.f);
        break;
    case 1:
        PaintBomb(c, {31, 36}, maxUp ? 17.5f : 18.f, 0.35f, true);
        break;
    default:
        PaintBottle(c, {32, 36}, maxUp ? 21.f : 22.f);
        break;
    }
    if (maxUp) MaxUpBadge(c);
    return c;
}

} // namespace

void PaintBomb(Canvas& c, Vec2 at, float r, float turn, bool spark) {
    const Rgba shell = Hex(0x2c3658);
    const float k = r / 18.f;
    const Vec2 up = Rotate({0, -1}, turn);
    // Fuse: from the cap outwards, bending a little.
    const Vec2 capAt = at + up * (r * 0.95f);
    const Vec2 fuseMid = capAt + up * (4.5f * k) + Rotate(up, kPi / 2) * (2.f * k);
    const Vec2 fuseTip = capAt + up * (8.5f * k) + Rotate(up, kPi / 2) * (1.f * k);
    c.Outlined(
        shape::Union(shape::Segment(capAt, fuseMid, 1.3f * k), shape::Segment(fuseMid, fuseTip, 1.3f * k)),
        Hex(0xb98a4a), kLine, 1.1f);
    const Field cap = shape::Placed(shape::Box(at + Vec2{0, -r * 0.95f}, {4.5f * k, 3.f * k}, 1.f), at, turn);
    c.Outlined(cap, Hex(0x9aa3b8), kLine, 1.2f);
    const Field ball = shape::Circle(at, r);
    c.Outlined(ball, paint::Shaded(shell, at, r, r, 0.45f), kLine, 1.6f);
    // A golden star on the shell turns with the cap, so a rolling bomb is seen to roll.
    const Vec2 starAt = at + Rotate({0, r * 0.42f}, turn + 0.5f);
    c.Fill(shape::Polygon(Star(starAt, 5.2f * k, 2.2f * k, 5, turn + 0.5f)), Hex(0xdca22c));
    // The light stays fixed; a soft gloss, since the panel's white numbers run across the bomb icon.
    c.Fill(shape::Ellipse(at + Vec2{-r * 0.4f, -r * 0.45f}, r * 0.26f, r * 0.15f), Hex(0xc8d4ff, 0.45f));
    c.Fill(shape::Circle(at + Vec2{-r * 0.65f, -r * 0.1f}, r * 0.07f), Hex(0xffffff, 0.35f));
    if (spark) Spark(c, fuseTip, 5.5f * k);
}

Canvas DrawItems() {
    std::vector<Canvas> pieces;
    for (int kind = 0; kind < 6; ++kind)
        pieces.push_back(Item(kind));
    // The last three pieces are loaded but never shown.
    return Sheet(pieces, 9, 1, 64, 64);
}

Canvas DrawRollingBomb() {
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i) {
        Canvas c(64, 64);
        // Rolls clockwise (to the right); resting on the bottom of the cell. Small enough that the fuse's
        // spark stays inside the cell when the fuse points sideways.
        PaintBomb(c, {32, 45}, 17.f, kPi / 2 * i + 0.3f, true);
        frames.push_back(std::move(c));
    }
    return Sheet(frames, 4, 1, 64, 64);
}
