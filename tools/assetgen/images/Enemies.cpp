// The three enemy kinds. Their colours are green and blue so that the game's red damage tint shows.
#include "Artwork.h"

#include <cmath>

namespace {

// Outline colour shared by all three enemies.
const Rgba kLine = Hex(0x121a22);
const float kPi = static_cast<float>(M_PI);

// Zuvivad: a green, front-facing blob with eye stalks, fangs and stubby feet, waddling.
Canvas Zuvivad(int frame) {
    // Each call draws one 64×64 cell. The tables below have three entries, so only frames 0 to 2
    // are valid.
    Canvas c(64, 64);
    // Frames 0 and 2 lean opposite ways. Frame 1 stands upright and uses a squash of 2 instead,
    // which lowers, widens and flattens the body for that frame.
    const float tilt[3] = {-0.08f, 0.f, 0.08f};
    const float squash[3] = {0.f, 2.f, 0.f};
    // Frame 0 raises the left foot by 5 px and frame 2 raises the right foot, matching the
    // direction of the tilt.
    const float liftL[3] = {5.f, 0.f, 0.f}, liftR[3] = {0.f, 0.f, 5.f};
    // The pivot sits at the bottom centre. The feet below are drawn without `at`, so they stay
    // planted while every part passed through `at` leans about this point.
    const Vec2 pivot{32, 60};
    const float a = tilt[frame];
    // Wraps a part in shape::Placed with the shared pivot and this frame's tilt, so every wrapped
    // part leans together.
    auto at = [&](Field f) { return shape::Placed(std::move(f), pivot, a); };
    const Rgba skin = Hex(0x3fae5e), belly = Hex(0xb8e6a0), foot = Hex(0x2a7a55);

    // Feet.
    for (int side = 0; side < 2; ++side) {
        // For example, in frame 0 the left foot sits at y 54 and the right foot at y 59.
        const float lift = side == 0 ? liftL[frame] : liftR[frame];
        const Vec2 f{side == 0 ? 21.f : 43.f, 59.f - lift};
        // The leg runs from y 48, 2 px inward of the foot, down to the foot. The foot oval is
        // drawn next, over the leg's end.
        c.Outlined(shape::Segment({f.x + (side == 0 ? 2.f : -2.f), 48}, f, 3.5f), foot, kLine, 1.5f);
        c.Outlined(shape::Ellipse(f, 7.5f, 4.f), paint::Shaded(foot, f, 7.5f, 4.f), kLine, 1.5f);
    }
    // Eye stalks.
    const float top = 19.f + squash[frame];
    const Vec2 eyes[2] = {{22, top - 8}, {42, top - 8}};
    // The stalks are drawn before the body, so the body covers their roots at top + 6.
    for (const Vec2& e : eyes)
        c.Outlined(at(shape::Segment({e.x, top + 6}, e, 3.f)), skin, kLine, 1.5f);
    // Body.
    const Vec2 bc{32, 37.f + squash[frame] * 0.8f};
    const float rx = 22.f + squash[frame], ry = 15.f - squash[frame] * 0.5f;
    // The rounded box at y 46 is joined to the ellipse to flatten the underside.
    const Field body = at(shape::Union(shape::Ellipse(bc, rx, ry), shape::Box({32, 46}, {rx - 3, 5}, 5)));
    c.Outlined(body, paint::Shaded(skin, bc, rx, ry, 0.4f), kLine, 1.8f);
    // The belly sits 8 px below the body's centre and scales with rx and ry, so it follows the
    // squash.
    c.FillOnto(at(shape::Ellipse({32, bc.y + 8}, rx * 0.6f, ry * 0.55f)), paint::Solid(belly), 0.9f);
    // Spots.
    for (Vec2 s : {Vec2{15, 33}, Vec2{48, 31}, Vec2{51, 41}, Vec2{14, 43}})
        c.FillOnto(at(shape::Circle(s, 2.2f)), paint::Solid(Hex(0x2c8a4a)));
    // Eyes on the stalks, looking ahead with a mean squint.
    for (int i = 0; i < 2; ++i) {
        const Field eye = at(shape::Circle(eyes[i], 6.5f));
        c.Outlined(eye, paint::Shaded(Hex(0xfafaf0), eyes[i], 6.5f, 6.5f, 0.2f), kLine, 1.5f);
        // The pupils shift 1.5 px toward the face's middle: right for the left eye, left for the
        // right eye.
        const Vec2 pupil = eyes[i] + Vec2{i == 0 ? 1.5f : -1.5f, 1.5f};
        c.Fill(at(shape::Circle(pupil, 3.f)), Hex(0x1a1a30));
        c.Fill(at(shape::Circle(pupil + Vec2{-1, -1.2f}, 1.f)), Hex(0xffffff));
        // Lids cut straight across the top half.
        const float side = i == 0 ? 1.f : -1.f;
        c.Fill(at(shape::Intersect(shape::Circle(eyes[i], 6.6f),
                                   shape::Polygon({{eyes[i].x - 8, eyes[i].y - 8},
                                                   {eyes[i].x + 8, eyes[i].y - 8},
                                                   {eyes[i].x + 8, eyes[i].y - 2.5f + side * 2.5f},
                                                   {eyes[i].x - 8, eyes[i].y - 2.5f - side * 2.5f}}))),
               Hex(0x2f9a52));
    }
    // Wide mouth with two fangs.
    const float my = 36.f + squash[frame];
    // Only the part of the ellipse below `my` is kept, so the mouth is an open lower half.
    const Field mouth = at(shape::Intersect(shape::Ellipse({32, my}, 12, 7.5f), shape::HalfPlaneBelow(my)));
    c.Outlined(mouth, Hex(0x5a1a2a), kLine, 1.3f);
    c.Fill(at(shape::Ellipse({32, my + 5.5f}, 6, 2.2f)), Hex(0xd05a6a));
    // Each fang is a triangle hanging 5 px down from the mouth line.
    for (float fx : {25.f, 39.f})
        c.Outlined(at(shape::Polygon({{fx - 2.5f, my}, {fx + 2.5f, my}, {fx, my + 5}})), Hex(0xffffff), kLine,
                   0.8f);
    // Called last, so the silhouette pass sees the whole figure, feet included.
    c.Silhouette(Hex(0x0a1014, 0.8f), 1.f);
    return c;
}

// Moai: a stone head with glowing eyes and a patch of moss, shuffling on its base.
Canvas Moai(int frame) {
    Canvas c(64, 64);
    // It rocks from one corner of its base to the other, so it always touches the ground.
    const float rock[4] = {0.f, -0.07f, 0.f, 0.07f};
    // Above 0.5 (frames 1 and 2) a halo is also drawn around each eye.
    const float glow[4] = {0.55f, 1.f, 0.7f, 0.1f};
    // Every y coordinate in this function adds h, so changing h moves the whole head up or down as
    // one.
    const float h = 0.f;
    const Rgba stone = Hex(0x8a9aae);
    // A rounded head box with half-width 15, on top of a wider base box with half-width 17.
    const Field head =
        shape::Union(shape::Box({32, 32 + h}, {15, 24}, 9), shape::Box({32, 51.5f + h}, {17, 9.5f}, 3));
    c.Outlined(
        head,
        [&](Vec2 p) {
            Rgba base = paint::Shaded(stone, {32, 32 + h}, 17, 26, 0.35f)(p);
            // Mixes two noise scales with weights 0.6 and 0.4. The result n chooses between a
            // darker and a lighter version of the shaded stone.
            const float n = Noise(p.x / 3.f, p.y / 3.f, 7) * 0.6f + Noise(p.x / 7.f, p.y / 7.f, 9) * 0.4f;
            return Mix(Darker(base, 0.12f), Lighter(base, 0.08f), n);
        },
        kLine, 1.8f);
    // Moss on the crown of the head.
    c.FillOnto(shape::Intersect(shape::Box({32, 14 + h}, {16, 8}, 6),
                                [&](Vec2 p) {
                                    // Compares p.y with a wavy line near y 12, made from a sine of
                                    // amplitude 4 plus noise of amplitude 3. This gives the moss a
                                    // ragged edge, and the intersect keeps it inside the crown
                                    // box.
                                    return p.y - (12.f + h + 4.f * std::sin(p.x * 0.7f) +
                                                  3.f * Noise(p.x / 2.f, 0, 3));
                                }),
               paint::Vertical(8 + h, Hex(0x7fcf5a), 20 + h, Hex(0x3f8f3a)));
    // Heavy brow, deep sockets, long nose, tight lips.
    c.Fill(shape::Box({32, 24 + h}, {14, 2.5f}, 2), Darker(stone, 0.3f));
    // A thin lighter strip just above the dark brow.
    c.Fill(shape::Box({32, 22.5f + h}, {14, 1.2f}, 1), Lighter(stone, 0.25f));
    for (float ex : {24.f, 40.f}) {
        c.Fill(shape::Ellipse({ex, 29 + h}, 5.5f, 3.5f), Hex(0x2a3040));
        const Rgba light = Mix(Hex(0x2a3040), Hex(0x6ff6ff), glow[frame]);
        // The lit width scales by 0.6 + 0.4·glow: 5 px in frame 1, down to 3.2 px in frame 3.
        c.Fill(shape::Ellipse({ex, 29 + h}, 5.f * (0.6f + 0.4f * glow[frame]), 2.f), light);
        // Frames 1 and 2 get a halo whose alpha is 0.25·glow.
        if (glow[frame] > 0.5f)
            c.Fill(shape::Ellipse({ex, 29 + h}, 8.f, 5.f), Hex(0x9ff8ff, 0.25f * glow[frame]));
    }
    // The nose is a trapezoid, 4 px wide at the top and 10 px wide at the bottom.
    const Field nose = shape::Polygon({{30, 26 + h}, {34, 26 + h}, {37, 41 + h}, {27, 41 + h}});
    c.Outlined(
        nose, [&](Vec2 p) { return p.x < 32 ? Lighter(stone, 0.2f) : Darker(stone, 0.2f); },
        Darker(stone, 0.55f), 0.9f);
    c.Fill(shape::Segment({27.5f, 41 + h}, {36.5f, 41 + h}, 1.f), Darker(stone, 0.45f));
    c.Fill(shape::Segment({34, 28 + h}, {36.5f, 40 + h}, 0.8f), Darker(stone, 0.3f));
    c.Fill(shape::Box({32, 46.5f + h}, {7, 1.3f}, 1), Darker(stone, 0.5f));
    c.Fill(shape::Box({32, 49 + h}, {5, 1}, 1), Lighter(stone, 0.1f));
    // Cracks.
    c.Fill(shape::Union(shape::Segment({19, 38 + h}, {22, 44 + h}, 0.6f),
                        shape::Segment({22, 44 + h}, {20, 50 + h}, 0.6f)),
           Darker(stone, 0.4f));
    c.Fill(shape::Segment({45, 15 + h}, {43, 20 + h}, 0.6f), Darker(stone, 0.4f));
    // Chin shadow over the base, and the base's top edge.
    c.Fill(shape::Box({32, 42.5f + h}, {17, 0.8f}), Darker(stone, 0.35f));
    // Only the upright frames get dust: frame 2 puffs to the right and frame 0 to the left.
    if (frame == 2 || frame == 0) {
        // Dust from its shuffle.
        for (int i = 0; i < 3; ++i) {
            // The farthest, smallest puff stays clear of the cell's side.
            const float dx = (frame == 2 ? 1.f : -1.f) * (15.f + i * 5.5f);
            c.Fill(shape::Circle({32 + dx, 60.f - i * 1.5f}, 3.5f - i * 0.8f), Hex(0xc8c0b0, 0.7f));
        }
    }
    // Negative rock turns about a point just past the base's left corner (x 15, y 61). Positive
    // rock turns about a point just past the right corner (x 49). That corner stays on the ground
    // while the other lifts. Frames 0 and 2 are left unrotated.
    if (rock[frame] != 0.f) c = Rotated(c, {rock[frame] < 0 ? 13.5f : 50.5f, 62.5f}, rock[frame]);
    c.Silhouette(Hex(0x0a1014, 0.8f), 1.f);
    return c;
}

// GyuttoE: a squat bomb creature. Calm and blue at first; once lit its fuse burns down, it swells,
// and it glows redder towards the blast.
Canvas GyuttoE(int frame) {
    Canvas c(64, 64);
    // Both tables are indexed by frame, so only frames 0 to 3 are valid.
    const float heat[4] = {0.f, 0.3f, 0.6f, 0.9f};
    const float swell[4] = {0.f, 1.5f, 3.f, 4.5f};
    const float t = heat[frame];
    // The body colour moves from blue toward red as heat rises.
    const Rgba body = Mix(Hex(0x3e56b8), Hex(0xe2402a), t);
    const Vec2 bc{32, 45.f - swell[frame] * 0.5f};
    // The centre rises by half the swell while ry grows by the full swell. Frame 3 gives a centre
    // at y 42.75, rx 25.7 and ry 19.5.
    const float rx = 23.f + swell[frame] * 0.6f, ry = 15.f + swell[frame];

    // Feet.
    for (float fx : {19.f, 45.f})
        c.Outlined(shape::Ellipse({fx, 59.5f}, 6.5f, 3.5f), Hex(0x2a2f48), kLine, 1.4f);
    // Fuse: full and dark when calm, burning down when lit.
    const float fuseTop = bc.y - ry;
    // The fuse shortens from 12 px to 4 px. Its tip leans right by 0.45 of its length, and it
    // starts at the shell's top, so it rides up as the body swells.
    const float lengths[4] = {12, 10, 7, 4};
    const float len = lengths[frame];
    const Vec2 fuseBase{36, fuseTop + 1};
    const Vec2 fuseTip{36 + len * 0.45f, fuseTop - len};
    // The cap and fuse are drawn before the shell, so the shell covers their lower ends.
    c.Outlined(shape::Box({35, fuseTop}, {4.5f, 3}, 1.2f), Hex(0x9aa3b8), kLine, 1.2f);
    c.Outlined(shape::Segment(fuseBase, fuseTip, 1.4f), Hex(0xb98a4a), kLine, 1.f);
    // Body.
    const Field shell = shape::Ellipse(bc, rx, ry);
    c.Outlined(shell, paint::Shaded(body, bc, rx, ry, 0.4f), kLine, 1.8f);
    if (t > 0.f)
        c.FillOnto(shell, [&](Vec2 p) {
            // d is the elliptical distance from the centre: 0 at the centre and 1 at the rim. In
            // frame 3 the glow's alpha is 0.405 at the centre and falls to 0 at the rim.
            const float d = Length({(p.x - bc.x) / rx, (p.y - bc.y) / ry});
            return Hex(0xffd060, t * 0.45f * (1.f - d));
        });
    // Band around its middle with rivets.
    c.FillOnto(shape::Box({32, bc.y + 3}, {30, 2.5f}), paint::Solid(Darker(body, 0.35f)));
    // The rivets use fixed x positions. The loop variable is named rx2 so it does not hide rx.
    for (float rx2 : {14.f, 24.f, 40.f, 50.f})
        c.FillOnto(shape::Circle({rx2, bc.y + 3}, 1.2f), paint::Solid(Hex(0xd8dce8)));
    c.Fill(shape::Ellipse({bc.x - rx * 0.45f, bc.y - ry * 0.5f}, 5, 2.6f), Hex(0xffffff, 0.6f));
    // Face.
    const float ey = bc.y - 3;
    for (int i = 0; i < 2; ++i) {
        const float ex = i == 0 ? 24.f : 40.f;
        const float side = i == 0 ? 1.f : -1.f;
        // In frame 0 each eye is the lower half of a thin ring, which reads as a closed, downward
        // arc.
        if (frame == 0) {
            // Sleepy: closed arcs.
            c.Fill(shape::Intersect(shape::Ring(shape::Circle({ex, ey - 1.5f}, 3.5f), 1.4f),
                                    shape::HalfPlaneBelow(ey - 1.f)),
                   Hex(0x10142a));
        } else {
            // The eye radius grows with frame: 3.5, 4, then 4.5.
            const float r = 3.f + frame * 0.5f;
            c.Outlined(shape::Circle({ex, ey}, r), Hex(0xffffff), kLine, 1.f);
            c.Fill(shape::Circle({ex + side * 0.6f, ey + 0.5f}, r * 0.45f), Hex(0x10142a));
            // Angry brows.
            c.Fill(shape::Segment({ex - 4.5f * side, ey - r - 3.5f}, {ex + 3.5f * side, ey - r - 0.5f}, 1.2f),
                   Hex(0x10142a));
        }
    }
    if (frame == 0) {
        c.Fill(shape::Segment({29, ey + 7}, {35, ey + 7}, 0.9f), Hex(0x10142a));
    } else {
        // The mouth widens with frame: in frame 3 its radii are 6 by 3.9.
        const Field mouth = shape::Ellipse({32, ey + 8}, 3.f + frame, 1.5f + frame * 0.8f);
        c.Outlined(mouth, Hex(0x401018), kLine, 0.8f);
    }
    // The lit fuse: a spark that grows, and sweat.
    if (frame > 0) {
        // Spark size s is 5.5 in frame 1 and 9.5 in frame 3. The faint glow behind it has a radius
        // of 1.4·s.
        const float s = 3.5f + frame * 2.f;
        c.Fill(shape::Circle(fuseTip, s * 1.4f), Hex(0xffa020, 0.35f));
        std::vector<Vec2> star;
        for (int i = 0; i < 16; ++i) {
            // Sixteen vertices alternate between radius s and 0.4·s, making an eight-pointed star.
            // The frame·0.4 offset turns it between frames.
            const float a = kPi * i / 8 + frame * 0.4f;
            const float r = (i % 2 == 0) ? s : s * 0.4f;
            star.push_back({fuseTip.x + std::cos(a) * r, fuseTip.y + std::sin(a) * r});
        }
        c.Fill(shape::Polygon(star), Hex(0xffd23a));
        c.Fill(shape::Circle(fuseTip, s * 0.35f), Hex(0xfffbe0));
        // The number of sweat drops equals the frame. Since frame is at most 3, i always stays
        // within drops.
        for (int i = 0; i < frame; ++i) {
            // The drops are placed relative to the shell's top, so they move up as the body
            // swells.
            const Vec2 drops[3] = {{53, bc.y - ry + 5}, {11, bc.y - ry + 8}, {57, bc.y - ry + 13}};
            const Vec2 d = drops[i];
            c.Outlined(shape::Union(shape::Circle(d, 2.f), shape::Polygon({{d.x - 1.8f, d.y - 0.8f},
                                                                           {d.x, d.y - 4.5f},
                                                                           {d.x + 1.8f, d.y - 0.8f}})),
                       Hex(0xbfe8ff), kLine, 0.8f);
        }
    }
    c.Silhouette(Hex(0x0a1014, 0.8f), 1.f);
    return c;
}

} // namespace

// The three Zuvivad frames are laid out in one row of 64×64 cells.
Canvas DrawZuvivad() {
    std::vector<Canvas> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(Zuvivad(i));
    return Sheet(frames, 3, 1, 64, 64);
}

// The four Moai frames are laid out in one row of 64×64 cells.
Canvas DrawMoai() {
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(Moai(i));
    return Sheet(frames, 4, 1, 64, 64);
}

// The four GyuttoE frames are laid out in one row of 64×64 cells.
Canvas DrawGyuttoE() {
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(GyuttoE(i));
    return Sheet(frames, 4, 1, 64, 64);
}
