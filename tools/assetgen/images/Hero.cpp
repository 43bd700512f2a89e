// The tomato prince: a round tomato body with a crown on its calyx, a blue cape, short legs and
// white gloves. All poses face right; the game mirrors them for facing left.
#include "Artwork.h"

#include <cmath>

namespace {

const Rgba kLine = Hex(0x2b1418);
const Rgba kTomato = Hex(0xe23b2e);
const Rgba kLeaf = Hex(0x3f9a3a);
const Rgba kGold = Hex(0xf2c23a);
const Rgba kCape = Hex(0x3050b8);
const Rgba kCapeLining = Hex(0xc23a5a);
const Rgba kTights = Hex(0x2f5d8a);
const Rgba kBoot = Hex(0x7a4424);
const Rgba kGlove = Hex(0xf6f1e6);

// dx moves the ankle sideways from the hip, scaled by 0.8 in Leg. lift raises the foot off the
// ground line.
struct Foot {
    float dx, lift;
};

// Chooses how Prince draws the arms. Cannon draws no arms in Prince, and Cannon() adds the gloves
// afterwards.
enum class Hands { Walk, Throw, Cannon };

// The defaults give a neutral stance with feet 4 px either side. Each Draw function overrides only
// the fields its frames need.
struct Pose {
    float bob = 0;  // body raised by this many pixels
    float lean = 0; // body moved forward
    Foot back{-4, 0}, front{4, 0};
    Hands hands = Hands::Walk;
    float swing = 0;  // walking arm swing, radians
    Vec2 throwHand{}; // hand position of the throwing arm
    bool holdsBomb = false;
    bool throwBehind = false; // the throwing hand is behind the body (wind-up)
    float capeFlutter = 0;
    bool squint = false;
};

void Leg(Canvas& c, Vec2 hip, Foot f, bool back) {
    // For example, stepA's front foot {9, 0} on a hip at x 35 puts the ankle at x 42.2, y 58.5.
    const Vec2 ankle{hip.x + f.dx * 0.8f, 58.5f - f.lift};
    const Rgba tights = back ? Darker(kTights, 0.25f) : kTights;
    c.Outlined(shape::Segment(hip, ankle, 3.f), tights, kLine, 1.3f);
    // The toe sits 2.5 px ahead of the ankle because every pose faces right.
    const Vec2 toe{ankle.x + 2.5f, 60.2f - f.lift};
    const Rgba boot = back ? Darker(kBoot, 0.25f) : kBoot;
    c.Outlined(shape::Ellipse(toe, 5.2f, 3.3f), paint::Shaded(boot, toe, 5.2f, 3.3f), kLine, 1.3f);
}

void Glove(Canvas& c, Vec2 at) {
    c.Outlined(shape::Circle(at, 3.6f), paint::Shaded(kGlove, at, 3.6f, 3.6f, 0.25f), kLine, 1.3f);
}

// The glove is drawn after the arm, so it covers the arm's end.
void Arm(Canvas& c, Vec2 shoulder, Vec2 hand) {
    c.Outlined(shape::Segment(shoulder, hand, 2.4f), Hex(0xd8d0c0), kLine, 1.3f);
    Glove(c, hand);
}

void Crown(Canvas& c, Vec2 base) {
    // k scales the whole crown. The seven vertices make three points, and the middle one is the
    // tallest.
    const float x = base.x, y = base.y, k = 0.85f;
    const Field crown = shape::Polygon({{x - 8 * k, y},
                                        {x - 9 * k, y - 10 * k},
                                        {x - 4.5f * k, y - 5 * k},
                                        {x, y - 12 * k},
                                        {x + 4.5f * k, y - 5 * k},
                                        {x + 9 * k, y - 10 * k},
                                        {x + 8 * k, y}});
    // The gradient runs from a lighter gold at the top point (y − 12k) to a darker gold at the
    // base.
    c.Outlined(crown, paint::Vertical(y - 12 * k, Lighter(kGold, 0.4f), y, Darker(kGold, 0.2f)), kLine, 1.3f);
    c.Fill(shape::Box({x, y - 1.5f}, {8 * k, 1.5f}), Darker(kGold, 0.3f));
    c.Fill(shape::Circle({x, y - 5.5f * k}, 1.6f), Hex(0x3a7ee0));
    for (Vec2 tip : {Vec2{x - 9 * k, y - 10.5f * k}, Vec2{x + 9 * k, y - 10.5f * k}, Vec2{x, y - 12.5f * k}})
        c.Fill(shape::Circle(tip, 1.3f), Hex(0xfff4c0));
}

void Calyx(Canvas& c, Vec2 top) {
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // The angles start at −π/2, so the first of the ten vertices points straight up. The radii
        // alternate between 9.5 and 3.2, giving five leaves.
        const float a = static_cast<float>(M_PI) * (i / 5.f) - static_cast<float>(M_PI) / 2.f;
        const float r = (i % 2 == 0) ? 9.5f : 3.2f;
        // The star is stretched by 1.15 across and squashed to 0.5 in height so it lies flat on
        // the tomato's top.
        star.push_back({top.x + std::cos(a) * r * 1.15f, top.y + 1.5f + std::sin(a) * r * 0.5f});
    }
    c.Outlined(shape::Polygon(star), paint::Vertical(top.y - 4, Lighter(kLeaf, 0.2f), top.y + 6, kLeaf),
               kLine, 1.2f);
}

void Prince(Canvas& c, const Pose& p) {
    // Lean moves the body right and bob raises it.
    const Vec2 body{31.f + p.lean, 38.f - p.bob};
    const float rx = 15.f, ry = 13.5f;

    // Cape behind everything, flowing back (left).
    const float fl = p.capeFlutter;
    // Flutter pushes the two trailing vertices left and up. With fl = 3, the lowest tip lands at
    // body.x − 20, body.y + 16.5.
    const Field cape = shape::Polygon({{body.x - 2, body.y - 12},
                                       {body.x + 6, body.y - 11},
                                       {body.x + 2, body.y + 6},
                                       {body.x - 8, body.y + 16},
                                       {body.x - 17 - fl, body.y + 18 - fl * 0.5f},
                                       {body.x - 20 - fl, body.y + 8},
                                       {body.x - 14, body.y - 6}});
    c.Outlined(cape, paint::Vertical(body.y - 12, kCape, body.y + 18, Darker(kCape, 0.35f)), kLine, 1.3f);
    // The lining uses the same flutter offsets, so it stays on the cape's trailing hem.
    c.Fill(shape::Polygon({{body.x - 8, body.y + 13},
                           {body.x - 16 - fl, body.y + 15.5f - fl * 0.5f},
                           {body.x - 18 - fl, body.y + 9},
                           {body.x - 12, body.y + 4}}),
           kCapeLining);

    // Arm behind the body; a throw winds up behind the head with this one.
    if (p.hands == Hands::Walk || p.hands == Hands::Throw) {
        const Vec2 sh{body.x - 7, body.y + 3};
        // Walking swings this arm by swing. A throw hangs it at a fixed 0.4 rad.
        const float a = (p.hands == Hands::Walk) ? p.swing : 0.4f;
        // A 9 px arm pointing down, turned by a. The front arm turns by −swing, so the two arms
        // swing opposite ways.
        Arm(c, sh, sh + Rotate({0, 9}, a));
    }
    // In a wind-up the throwing arm and bomb are drawn before the tomato, so the body covers them.
    if (p.hands == Hands::Throw && p.throwBehind) {
        const Vec2 sh{body.x - 2, body.y - 4};
        Arm(c, sh, p.throwHand);
        if (p.holdsBomb) PaintBomb(c, p.throwHand + Vec2{-2, -5}, 6.5f, -0.6f, true);
    }

    // The hips sit inside the tomato (10 px below its centre, with ry 13.5), so the tomato drawn
    // next hides the tops of the legs.
    Leg(c, {body.x - 4, body.y + 10}, p.back, true);
    Leg(c, {body.x + 4, body.y + 10}, p.front, false);

    // The tomato.
    const Field tomato = shape::Ellipse(body, rx, ry);
    c.Outlined(tomato, paint::Shaded(kTomato, body, rx, ry, 0.38f), kLine, 1.5f);
    // Soft lobes and a gloss highlight.
    c.FillOnto(shape::Ring(shape::Ellipse({body.x - 5, body.y - 1}, 8, 11.5f), 1.2f),
               paint::Solid(Hex(0xb02a22)), 0.35f);
    c.Fill(shape::Ellipse({body.x - 7, body.y - 6.5f}, 4.2f, 2.6f), Hex(0xffffff, 0.75f));
    c.Fill(shape::Circle({body.x - 10.5f, body.y - 2.5f}, 1.3f), Hex(0xffffff, 0.6f));

    // Face, looking right.
    const float ey = body.y - 3;
    // Both eyes sit to the right of the centre, so the face looks right.
    for (float ex : {body.x + 5.5f, body.x + 11.f}) {
        if (p.squint) {
            c.Fill(shape::Segment({ex - 2.2f, ey + 0.5f}, {ex + 2.2f, ey - 0.8f}, 0.9f), kLine);
        } else {
            c.Fill(shape::Ellipse({ex, ey}, 2.1f, 3.1f), Hex(0x1a1010));
            c.Fill(shape::Circle({ex + 0.6f, ey - 1.2f}, 0.9f), Hex(0xffffff));
        }
    }
    c.Fill(shape::Ellipse({body.x + 12.5f, ey + 4.5f}, 2.4f, 1.5f), Hex(0xff9a9a, 0.8f));
    // Keeping only the part of the ring below ey + 4.2 leaves a short lower arc.
    const Field smile = shape::Intersect(shape::Ring(shape::Circle({body.x + 8.5f, ey + 3.2f}, 3.f), 1.1f),
                                         shape::HalfPlaneBelow(ey + 4.2f));
    c.Fill(smile, kLine);

    // The calyx sits just inside the tomato's top edge. The crown is drawn after it, half a pixel
    // above that edge, so the crown overlaps it.
    Calyx(c, {body.x - 1, body.y - ry + 1});
    Crown(c, {body.x - 1, body.y - ry - 0.5f});

    // Front arm.
    const Vec2 sh{body.x + 7, body.y + 4};
    // Cannon matches neither branch, so no front arm is drawn.
    if (p.hands == Hands::Walk) {
        Arm(c, sh, sh + Rotate({0, 9}, -p.swing));
    } else if (p.hands == Hands::Throw && !p.throwBehind) {
        // A throw that is not a wind-up is drawn in front of the body from a higher shoulder, with
        // the bomb turned the other way.
        Arm(c, {body.x + 8, body.y + 1}, p.throwHand);
        if (p.holdsBomb) PaintBomb(c, p.throwHand + Vec2{1, -6}, 6.5f, 0.4f, true);
    }
}

// Produces one finished frame: the posed prince followed by the silhouette pass.
Canvas Piece(const Pose& p) {
    Canvas c(64, 64);
    Prince(c, p);
    c.Silhouette(Hex(0x140a0c, 0.85f), 1.f);
    return c;
}

// Called after Prince, so the bottle and both gloves sit in front of the body.
void Cannon(Canvas& c) {
    // A big squeeze bottle held level; its nozzle is the muzzle, ending a few pixels short of the right
    // edge so its outline stays inside the cell.
    const float x = 40.5f, y = 42.f;
    const Rgba red = Hex(0xd42a1e);
    // The bottle body spans x 29.5 to 51.5, centred at y 42.
    c.Outlined(shape::Box({x, y}, {11, 6.5f}, 4.f), paint::Shaded(red, {x, y}, 11, 6.5f, 0.35f), kLine, 1.4f);
    c.Fill(shape::Box({x - 2, y + 0.5f}, {5, 4.f}, 1.f), Hex(0xf8f2e0));
    c.Fill(shape::Circle({x - 2, y + 0.5f}, 2.3f), Hex(0xe23b2e));
    c.Fill(shape::Ellipse({x - 4, y - 4.5f}, 6, 1.3f), Hex(0xffffff, 0.55f));
    const Field cap = shape::Box({x + 12.5f, y}, {2.5f, 5.5f}, 1.f);
    c.Outlined(cap, Hex(0xf0ece0), kLine, 1.3f);
    // This makes tip y 40.
    const float tip = y - 2.f; // level with the centre of the shots
    // The nozzle ends at x 60, and its 1 px outline reaches x 61, inside the 64 px cell.
    const Field nozzle = shape::Polygon(
        {{x + 14.5f, y - 4.f}, {x + 19.5f, tip - 1.6f}, {x + 19.5f, tip + 1.6f}, {x + 14.5f, y + 3.f}});
    c.Outlined(nozzle, paint::Vertical(y - 4, Hex(0xffffff), y + 4, Hex(0xc9c2b0)), kLine, 1.f);
    c.Fill(shape::Circle({x + 18.4f, tip + 2.2f}, 1.3f), Hex(0xd42a1e));
    // One glove grips the back, the other squeezes from above.
    Glove(c, {x - 9.5f, y + 2});
    Glove(c, {x + 3, y - 6});
}

} // namespace

// Four frames: stand, stride, pass and the opposite stride. Swing changes sign between the two
// strides.
Canvas DrawHeroWalk() {
    std::vector<Canvas> frames;
    Pose stand;
    stand.swing = 0.15f;
    frames.push_back(Piece(stand));
    Pose stepA;
    stepA.bob = 1;
    stepA.front = {9, 0};
    stepA.back = {-8, 2.5f};
    stepA.swing = 0.75f;
    stepA.capeFlutter = 2;
    frames.push_back(Piece(stepA));
    Pose pass;
    pass.bob = 0;
    pass.front = {1, 3};
    pass.back = {-2, 0};
    pass.swing = 0.1f;
    pass.capeFlutter = 1;
    frames.push_back(Piece(pass));
    Pose stepB;
    stepB.bob = 1;
    stepB.front = {-7, 2.5f};
    stepB.back = {8, 0};
    stepB.swing = -0.6f;
    stepB.capeFlutter = 3;
    frames.push_back(Piece(stepB));
    return Sheet(frames, 4, 1, 64, 64);
}

Canvas DrawHeroThrow() {
    std::vector<Canvas> frames;
    // The hand moves from behind the head (13, 22), over the top (45, 20), forward (57, 29), then
    // down (51, 46).
    const Vec2 hands[4] = {{13, 22}, {45, 20}, {57, 29}, {51, 46}};
    const float leans[4] = {-2, -1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        Pose p;
        p.hands = Hands::Throw;
        p.throwHand = hands[i];
        p.lean = leans[i];
        // The bomb is held in frames 0 and 1. Frame 2, the release, squints. Only frame 0 is a
        // wind-up behind the body.
        p.holdsBomb = i < 2;
        p.back = {-8, 0};
        p.front = {8, 0};
        p.capeFlutter = static_cast<float>(i);
        p.squint = i == 2;
        p.throwBehind = i == 0;
        frames.push_back(Piece(p));
    }
    return Sheet(frames, 4, 1, 64, 64);
}

// A single 64×64 frame rather than a sheet, with the silhouette applied after the bottle so the
// outline covers both.
Canvas DrawHeroCannon() {
    Canvas c(64, 64);
    Pose p;
    p.hands = Hands::Cannon;
    p.back = {-7, 0};
    p.front = {6, 0};
    p.capeFlutter = 2;
    p.lean = -2;
    Prince(c, p);
    Cannon(c);
    c.Silhouette(Hex(0x140a0c, 0.85f), 1.f);
    return c;
}
