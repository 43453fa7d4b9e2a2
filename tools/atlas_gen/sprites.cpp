// The pictures of the UI atlas, drawn from shapes. Sizes are in reference-canvas pixels
// (1080 x 1920 portrait), so a sprite shows at its natural size in a 1:1 rectangle.
//
// Sections: shared pieces (coin, ball, star, glyph); item tool icons; buttons and their
// glyphs; bars and panels; the list.
#include "sprites.h"

namespace atlas {
namespace {

constexpr float Pi = 3.14159265f;

// ---- shared pieces ----

void Coin(Canvas& c, vec2 o, float r) {
  // Nearly all sizes are fractions of r, so the coin scales as a whole. With r 54 at y 62 the
  // shadow moves down 3.78 and fades out 3.78 further, ending near 123.6, within the 128 canvas.
  c.Shadow(Circle(o, r), {0, r * 0.07f}, r * 0.14f, 0.3f);
  c.Fill(Circle(o, r), Vertical(o.y - r, Rgb(0xFFDD55), o.y + r, Rgb(0xD48A00)));
  // The gradient runs the other way from the rim's, dark at the top and light at the bottom, which
  // makes the middle look sunk in.
  c.Fill(Circle(o, r * 0.78f), Vertical(o.y - r, Rgb(0xE39A08), o.y + r, Rgb(0xFFE47E)));
  // Growing a polygon rounds its corners. The points lie at 0.46 r and grow by 0.04 r, so the tips
  // reach 0.5 r, just where the star's gradient below begins.
  Sdf star = Grow(Polygon(StarPoints(o, r * 0.46f, r * 0.2f)), r * 0.04f);
  c.Fill(Offset(star, {0, r * 0.05f}), Rgb(0xA86A00, 0.7f));
  c.Fill(star, Vertical(o.y - r * 0.5f, Rgb(0xFFF3B0), o.y + r * 0.5f, Rgb(0xFFC933)));
  c.Fill(Ring(Circle(o, r - 1), 1.2f), Rgb(0x9A6000, 0.9f));
  c.Fill(Ellipse(o + vec2(-0.32f, -0.5f) * r, vec2(0.34f, 0.14f) * r), vec4(1, 1, 1, 0.45f),
         r * 0.12f);
}

void Ball(Canvas& c, vec2 o, float r, vec4 base) {
  c.Shadow(Circle(o, r), {0, r * 0.08f}, r * 0.16f, 0.3f);
  c.Fill(Circle(o, r), Sphere(o, r, base));
  // Centred 1 px inside the rim with a half width of 1, so the outline covers r - 2 to r and does
  // not widen the ball.
  c.Fill(Ring(Circle(o, r - 1), 1.0f), Shade(base, 0.45f));
  c.Fill(Ellipse(o + vec2(-0.33f, -0.42f) * r, vec2(0.3f, 0.2f) * r), vec4(1, 1, 1, 0.75f),
         r * 0.14f);
}

void Star(Canvas& c, vec2 o, float r, vec4 top, vec4 bottom, vec4 edge) {
  float round = r * 0.08f;
  // The points are pulled in by the rounding that Grow then adds back, so the tips still reach r
  // from the star's centre: for r 56, 51.52 + 4.48. The centre sits 0.06 r low because a
  // five-pointed star reaches further up than down.
  Sdf star =
      Grow(Polygon(StarPoints(o + vec2(0, r * 0.06f), r - round, (r - round) * 0.47f)), round);
  c.Shadow(star, {0, r * 0.06f}, r * 0.12f, 0.3f);
  // Painted before the face, so only the outer 0.06 r stays as an edge. With see-through colours,
  // as in star_empty, it also shows faintly through the face.
  c.Fill(Grow(star, r * 0.06f), edge);
  c.Fill(star, Vertical(o.y - r, top, o.y + r, bottom));
  c.Fill(Intersect(Grow(star, -r * 0.12f), Circle(o + vec2(-r * 0.3f, -r * 0.9f), r * 0.8f)),
         vec4(1, 1, 1, 0.3f), 2);
}

// A white glyph with a soft shadow, to sit on a button.
void Glyph(Canvas& c, const Sdf& shape) {
  c.Shadow(shape, {0, 3}, 5, 0.35f);
  c.Fill(shape, Rgb(0xFFFFFF));
}

// Negative, and so inside, to the right of x: for x 60 a point at 70 gives -10. Intersecting a
// ring with it keeps the ring's right part.
Sdf HalfPlaneRightOf(float x) {
  return [=](vec2 p) { return x - p.x; };
}

Sdf Cross(vec2 o, float arm, float halfWidth) {
  return Union(Segment(o + vec2(-arm, -arm), o + vec2(arm, arm), halfWidth),
               Segment(o + vec2(-arm, arm), o + vec2(arm, -arm), halfWidth));
}

Sdf Speaker(vec2 o) {
  return Grow(Polygon({o + vec2(-30, -10), o + vec2(-14, -10), o + vec2(4, -28), o + vec2(4, 28),
                       o + vec2(-14, 10), o + vec2(-30, 10)}),
              3);
}

// The head is a triangle `head` long and 1.6 times as wide. The shaft stops 0.6 of a head before
// `to`, so its round end stays hidden in the triangle for the sizes used here; a much thicker
// shaft would bulge out. Rounding carries the tip 2 px past `to`. The two points must differ, or
// the direction cannot be normalized.
Sdf Arrow(vec2 from, vec2 to, float halfWidth, float head) {
  vec2 d = glm::normalize(to - from), n(-d.y, d.x);
  Sdf tip =
      Grow(Polygon({to, to - d * head + n * head * 0.8f, to - d * head - n * head * 0.8f}), 2);
  return Union(Segment(from, to - d * head * 0.6f, halfWidth), tip);
}

// The edge colour is laid under the whole shape, and the fill then covers all but a band edgeWidth
// wide. The sprite therefore reaches edgeWidth beyond the shape, which needs room on the canvas.
void Outlined(Canvas& c, const Sdf& shape, const Paint& fill, vec4 edge, float edgeWidth = 2.5f) {
  c.Shadow(shape, {0, 4}, 6, 0.3f);
  c.Fill(Grow(shape, edgeWidth), edge);
  c.Fill(shape, fill);
}

// ---- item tool icons (128 x 128) ----

void IconJewel(Canvas& c) {
  vec2 a(28, 46), b(46, 26), d(82, 26), e(100, 46), tip(64, 106);
  // The facets reuse these corners, so they follow when a corner moves. The inner ones have fixed
  // points on the same line, y 46, and have to be moved by hand.
  Sdf gem = Polygon({a, b, d, e, tip});
  Outlined(c, gem, Solid(Rgb(0x39D2F2)), Rgb(0x0B5E85));
  c.Fill(Polygon({a, e, tip}), Rgb(0x1C9FD2));
  c.Fill(Polygon({vec2(48, 46), vec2(80, 46), tip}), Rgb(0x2CBBE8));
  c.Fill(Polygon({a, b, d, e}), Rgb(0x9BF2FF));
  c.Fill(Polygon({vec2(48, 46), vec2(56, 30), vec2(72, 30), vec2(80, 46)}), Rgb(0xD8FCFF));
  c.Fill(Segment({40, 40}, {50, 30}, 2), vec4(1, 1, 1, 0.8f));
}

void IconBulletBox(Canvas& c) {
  // Painted before the box so that its front hides their lower parts: the outer balls reach y 57
  // and the box begins at 48.
  Ball(c, {40, 42}, 15, Rgb(0xE84545));
  Ball(c, {88, 42}, 15, Rgb(0x3CC55A));
  Ball(c, {64, 34}, 16, Rgb(0x3D8BFF));
  Sdf box = RoundRect({20, 48}, {108, 110}, 9);
  Outlined(c, box, Vertical(48, Rgb(0xD39455), 110, Rgb(0x8E5A2B)), Rgb(0x5A3414));
  for (float y : {68.0f, 89.0f}) c.Fill(Segment({24, y}, {104, y}, 1.5f), Rgb(0x6E4320, 0.8f));
  c.Fill(RoundRect({52, 62}, {76, 96}, 4), Rgb(0xF4D27A));
  c.Fill(Circle({64, 79}, 7), Rgb(0xE84545));
}

void Block(Canvas& c, vec2 min, vec2 max) {
  Sdf box = RoundRect(min, max, 10);
  Outlined(c, box, Vertical(min.y, Rgb(0x8D9DB5), max.y, Rgb(0x4B5A70)), Rgb(0x2A3444));
  c.Fill(RoundRect(min + vec2(5, 4), vec2(max.x - 5, min.y + 12), 5), vec4(1, 1, 1, 0.35f));
}

void IconBoxLong(Canvas& c) { Block(c, {12, 44}, {116, 88}); }

void IconBoxSmall(Canvas& c) {
  Block(c, {32, 32}, {96, 96});
  // Both strokes are joined into one shape because the colour is see-through. Painted one by one,
  // they would darken where they cross.
  c.Fill(Intersect(Union(Segment({40, 40}, {88, 88}, 3), Segment({40, 88}, {88, 40}, 3)),
                   RoundRect({36, 36}, {92, 92}, 6)),
         Rgb(0x2A3444, 0.45f));
}

void IconBarrel(Canvas& c) {
  Sdf body = RoundRect({34, 20}, {94, 110}, 14);
  // Shades across the barrel: t is 0 at the middle, x 64, and 1 at the sides, 34 and 94. Squaring
  // keeps the middle bright, so at x 79 only a quarter of the dark colour is mixed in.
  Paint cyl = [](vec2 p) {
    float t = std::abs(p.x - 64) / 30;
    return Mix(Rgb(0xF4604A), Rgb(0x931C12), t * t);
  };
  Outlined(c, body, cyl, Rgb(0x5A0E08));
  for (float y : {40.0f, 84.0f}) c.Fill(RoundRect({33, y}, {95, y + 8}, 3), Rgb(0x4E545C));
  c.Fill(Ellipse({64, 24}, {25, 6}), Rgb(0xB72A1C));
  c.Fill(Polygon({{64, 52}, {76, 72}, {52, 72}}), Rgb(0xFFD23F));
  c.Fill(Segment({64, 58}, {64, 65}, 1.6f), Rgb(0x3A2A00));
}

void IconSpikeStick(Canvas& c) {
  vec4 metal = Rgb(0xDCE2EA), edge = Rgb(0x39424F);
  for (float y : {34.0f, 60.0f, 86.0f}) {
    Outlined(c, Polygon({{58, y - 9}, {58, y + 9}, {28, y}}), Solid(metal), edge, 2);
    Outlined(c, Polygon({{70, y - 9}, {70, y + 9}, {100, y}}), Solid(metal), edge, 2);
  }
  // Painted after the spikes so that the post covers their flat ends, which lie 3 px inside its
  // sides.
  Outlined(c, RoundRect({55, 12}, {73, 116}, 7), Vertical(12, Rgb(0x9AA6B5), 116, Rgb(0x56606E)),
           edge);
}

void IconSlidingPost(Canvas& c) {
  Outlined(c, RoundRect({53, 18}, {75, 110}, 8), Solid(Rgb(0xFFC233)), Rgb(0x6B4A00));
  for (float y : {38.0f, 62.0f, 86.0f}) c.Fill(RoundRect({53, y}, {75, y + 8}, 2), Rgb(0x2B2B2B));
  vec4 blue = Rgb(0x3D8BFF), dark = Rgb(0x16408A);
  Outlined(c, Arrow({44, 64}, {10, 64}, 5, 14), Solid(blue), dark, 2);
  Outlined(c, Arrow({84, 64}, {118, 64}, 5, 14), Solid(blue), dark, 2);
}

void IconLaser(Canvas& c) {
  for (float y : {50.0f, 78.0f}) {
    // A softness of 10 spreads the edge 5 px each way. With half width 9 the glow is at full
    // strength up to 4 px from the beam's line and gone at 14. The two narrower strokes over it
    // make the bright core.
    c.Fill(Segment({30, y}, {98, y}, 9), Rgb(0xFF3030, 0.45f), 10);
    c.Fill(Segment({30, y}, {98, y}, 3), Rgb(0xFF4A4A));
    c.Fill(Segment({30, y}, {98, y}, 1.2f), Rgb(0xFFE0E0));
  }
  // The posts come after the beams and hide their round ends, which run on past x 30 and 98.
  for (float x : {16.0f, 98.0f}) {
    Outlined(c, RoundRect({x, 28}, {x + 14, 108}, 5),
             Vertical(28, Rgb(0x6B7686), 108, Rgb(0x363E4A)), Rgb(0x1E232B), 2);
    c.Fill(RoundRect({x - 2, 22}, {x + 16, 32}, 4), Rgb(0xE84545));
  }
}

void IconWalkingBall(Canvas& c) {
  for (float x : {12.0f, 108.0f})
    Outlined(c, RoundRect({x, 30}, {x + 8, 96}, 4), Solid(Rgb(0x8A94A6)), Rgb(0x39424F), 2);
  Ball(c, {64, 60}, 27, Rgb(0x9B5CF6));
  vec4 white = Rgb(0xFFFFFF), edge = Rgb(0x39424F);
  // Both arrows start at the same point and are outlined as one shape, so no edge line cuts
  // through the middle.
  Outlined(c, Union(Arrow({64, 106}, {26, 106}, 3.5f, 11), Arrow({64, 106}, {102, 106}, 3.5f, 11)),
           Solid(white), edge, 2);
}

void IconDelete(Canvas& c) {
  Sdf disc = Circle({64, 64}, 46);
  Outlined(c, disc, Vertical(18, Rgb(0xFF6B5E), 110, Rgb(0xC62828)), Rgb(0x7A1010));
  Glyph(c, Cross({64, 64}, 18, 7));
}

void IconCursor(Canvas& c) {
  Sdf arrow =
      Grow(Polygon({{38, 16}, {38, 100}, {58, 82}, {72, 110}, {86, 103}, {72, 76}, {98, 76}}), 2);
  Outlined(c, arrow, Solid(Rgb(0xFFFFFF)), Rgb(0x1E232B), 4);
}

// ---- buttons and their glyphs ----

struct ButtonColors {
  vec4 top, bottom, lip;
};
// How much of the side shows under a raised button. A pressed face sinks by Lip - 2, so 2 px of it
// remain.
constexpr float Lip = 10;

// For a height of 128 the raised face spans y 4 to 110 and the side shows down to 120. Pressed,
// the face spans 12 to 118 while the foot and the shadow stay where they were, so swapping the two
// sprites does not make the button jump.
void RectButton(Canvas& c, ButtonColors k, bool pressed) {
  float w = float(c.width()), h = float(c.height());
  float down = pressed ? Lip - 2 : 0;
  Sdf face = RoundRect({6, 4 + down}, {w - 6, h - 8 - Lip + down}, 34);
  c.Shadow(RoundRect({6, 4}, {w - 6, h - 8}, 34), {0, 3}, 8, 0.3f);
  c.Fill(RoundRect({6, 4 + down}, {w - 6, h - 8}, 34), k.lip);
  Paint grad = Vertical(4 + down, pressed ? Shade(k.top, 0.9f) : k.top, h - 8 - Lip + down,
                        pressed ? Shade(k.bottom, 0.9f) : k.bottom);
  c.Fill(face, grad);
  c.Fill(RoundRect({18, 10 + down}, {w - 18, 40 + down}, 18),
         vec4(1, 1, 1, pressed ? 0.12f : 0.25f));
}

// Sized from the width alone: the foot ends at width - 2, so the canvas must be about as tall as
// it is wide. At 160 the radius is 72 and the raised face spans y 4 to 148; pressed, it moves to
// 12 to 156, with the foot at 158 in both.
void RoundButton(Canvas& c, ButtonColors k, bool pressed) {
  float w = float(c.width());
  float r = w * 0.5f - 8;
  float down = pressed ? Lip - 2 : 0;
  vec2 o(w * 0.5f, r + 4);
  c.Shadow(Circle(o + vec2(0, Lip), r), {0, 3}, 8, 0.3f);
  c.Fill(Union(Circle(o + vec2(0, Lip), r), Circle(o + vec2(0, down), r)), k.lip);
  c.Fill(Circle(o + vec2(0, down), r),
         Vertical(o.y - r + down, pressed ? Shade(k.top, 0.9f) : k.top, o.y + r + down,
                  pressed ? Shade(k.bottom, 0.9f) : k.bottom));
  c.Fill(Ellipse(o + vec2(0, down - r * 0.5f), vec2(r * 0.6f, r * 0.3f)),
         vec4(1, 1, 1, pressed ? 0.12f : 0.25f), 3);
}

const ButtonColors Green{Rgb(0x86E67E), Rgb(0x3DB54A), Rgb(0x24803A)};
const ButtonColors Blue{Rgb(0x64B5FF), Rgb(0x2F6FE0), Rgb(0x1D4AA3)};

// Glyph canvases are 112 x 112 around (56, 56).
const vec2 G(56, 56);

// The corners' x values average (40 + 40 + 88) / 3 = 56, so the triangle is balanced on the
// glyph's centre, not centred by its bounding box.
Sdf PlayShape() { return Grow(Polygon({{40, 26}, {40, 86}, {88, 56}}), 5); }
Sdf PauseShape() {
  return Union(RoundRect({32, 26}, {50, 86}, 5), RoundRect({62, 26}, {80, 86}, 5));
}
Sdf MenuShape() {
  Sdf s = RoundRect({26, 30}, {86, 42}, 6);
  // Union copies the shapes it is given, so assigning back to s wraps the earlier shape and does
  // not make it refer to itself.
  s = Union(s, RoundRect({26, 50}, {86, 62}, 6));
  return Union(s, RoundRect({26, 70}, {86, 82}, 6));
}
Sdf RestartShape() {
  Sdf ring = Ring(Circle(G, 26), 6.5f);
  // Open the ring at the top right, where the arrow head sits.
  Sdf gap = Polygon({G, {G.x + 40, G.y - 50}, {G.x + 50, G.y - 4}});
  Sdf head = Grow(Polygon({{G.x + 10, G.y - 42}, {G.x + 34, G.y - 28}, {G.x + 8, G.y - 12}}), 2);
  // The head is added after the cut, since part of it lies inside the wedge and would be removed
  // with the ring.
  return Union(Subtract(ring, gap), head);
}
// Eight teeth, 45 degrees apart. Each starts at 24, inside the disc of radius 27, so there is no
// seam, and with its round end reaches 38 + 7 = 45 from the centre, within the canvas's 56. The
// hole is cut last so that it goes through everything.
Sdf GearShape() {
  Sdf g = Circle(G, 27);
  for (int i = 0; i < 8; ++i) {
    float a = i * Pi / 4;
    vec2 d(std::cos(a), std::sin(a));
    g = Union(g, Segment(G + d * 24.0f, G + d * 38.0f, 7));
  }
  return Subtract(g, Circle(G, 11));
}
// Arcs of two circles about (54, 56), kept only to the right of x 60. The speaker beside them ends
// at x 57, which leaves 3 px free.
Sdf SoundWaves() {
  Sdf right = HalfPlaneRightOf(G.x + 4);
  return Union(Intersect(Ring(Circle(G + vec2(-2, 0), 18), 4), right),
               Intersect(Ring(Circle(G + vec2(-2, 0), 32), 4), right));
}
Sdf PhoneShape() {
  return Subtract(RoundRect({40, 18}, {72, 94}, 8), RoundRect({46, 26}, {66, 80}, 3));
}
Sdf VibrationLines() {
  auto zig = [](float x, float dir) {
    return Union(
        Segment({x, 36}, {x + 6 * dir, 48}, 3),
        Union(Segment({x + 6 * dir, 48}, {x, 60}, 3), Segment({x, 60}, {x + 6 * dir, 72}, 3)));
  };
  return Union(zig(30, -1), zig(82, 1));
}
Sdf Slash() { return Segment({24, 92}, {88, 20}, 5); }
Sdf PencilShape() {
  vec2 d = glm::normalize(vec2(1, -1)), n(-d.y, d.x);
  vec2 tip(28, 84), back = tip + d * 58.0f;
  Sdf body = Polygon({tip + d * 14.0f + n * 10.0f, back + n * 10.0f, back - n * 10.0f,
                      tip + d * 14.0f - n * 10.0f});
  Sdf point = Polygon({tip, tip + d * 12.0f + n * 10.0f, tip + d * 12.0f - n * 10.0f});
  // The point ends 12 px along the pencil and the body starts at 14. Growing the pair by 1.5
  // closes that gap; one wider than 3 px would show as a line.
  return Grow(Union(body, point), 1.5f);
}

// The editor's glyphs. Undo: an arrow leaving to the left that curls back round on the
// right; redo is its mirror.
Sdf UndoShape(bool mirrored) {
  // Mirrors the pixel being asked about, not the shape. The 112 is the glyph canvas's width, so
  // the tip drawn at x 20 for undo shows at 92 for redo.
  auto m = [mirrored](vec2 p) { return mirrored ? vec2(112 - p.x, p.y) : p; };
  vec2 c(62, 60);
  // The half ring has radius 20 about y 60, so it meets the two straight strokes at y 40 and 80.
  // They share its half width of 6, and a change to one needs the same in the others.
  Sdf arc = Intersect(Ring(Circle(c, 20), 6), HalfPlaneRightOf(c.x));
  Sdf tail = Union(Segment({62, 40}, {40, 40}, 6), Segment({62, 80}, {34, 80}, 6));
  Sdf head = Grow(Polygon({{20, 40}, {42, 24}, {42, 56}}), 2);
  Sdf shape = Union(Union(arc, tail), head);
  return [shape, m](vec2 p) { return shape(m(p)); };
}
Sdf CopyShape() {
  Sdf front = RoundRect({44, 40}, {88, 94}, 8);
  // The back sheet is cut away 6 px around the front one, whose own line reaches 4 px out, so a
  // clear gap of 2 px keeps the two apart.
  Sdf back = Subtract(Ring(RoundRect({24, 18}, {68, 72}, 8), 4), Grow(front, 6));
  return Union(back, Ring(front, 4));
}
Sdf PasteShape() {
  Sdf board = Ring(RoundRect({28, 26}, {84, 98}, 8), 4);
  Sdf clip = RoundRect({42, 16}, {70, 36}, 5);
  Sdf lines = Union(Segment({42, 58}, {70, 58}, 3.5f), Segment({42, 76}, {62, 76}, 3.5f));
  return Union(Union(Subtract(board, Grow(clip, 4)), clip), lines);
}
Sdf TrashShape() {
  Sdf lid = Union(RoundRect({24, 28}, {88, 38}, 4), Ring(RoundRect({46, 18}, {66, 32}, 4), 3));
  Sdf body = Grow(Polygon({{32, 44}, {80, 44}, {75, 94}, {37, 94}}), 2);
  // The slots are cut out of the body, not painted on it: a glyph has a single colour, so detail
  // can only come from what shows through.
  for (float x : {47.0f, 56.0f, 65.0f}) body = Subtract(body, Segment({x, 54}, {x, 84}, 3));
  return Union(lid, body);
}
Sdf EraserShape() {
  vec2 d = glm::normalize(vec2(1, -1)), n(-d.y, d.x);
  vec2 a(30, 82), b = a + d * 64.0f, mid = a + d * 26.0f;
  // Takes the directions by reference, but it is used up before the function returns; the polygons
  // it yields hold finished points of their own.
  auto quad = [&](vec2 p, vec2 q) {
    return Polygon({p + n * 17.0f, q + n * 17.0f, q - n * 17.0f, p - n * 17.0f});
  };
  Sdf tip = Grow(quad(a, mid), 2);
  Sdf sleeve = Ring(quad(mid, b), 3.5f);
  return Union(Union(tip, sleeve), Segment({22, 96}, {90, 96}, 3.5f));
}

// ---- bars and panels ----

void BarFrame(Canvas& c) {
  float w = float(c.width()), h = float(c.height());
  Sdf s = RoundRect({2, 2}, {w - 2, h - 2}, h * 0.5f - 2);
  c.Fill(s, Rgb(0x1C2233, 0.75f));
  c.Fill(Ring(s, 1.5f), vec4(1, 1, 1, 0.6f));
}

void BarFill(Canvas& c) {
  float w = float(c.width()), h = float(c.height());
  c.Fill(RoundRect({2, 2}, {w - 2, h - 2}, h * 0.5f - 2),
         Vertical(2, Rgb(0xFFFFFF), h - 2, Rgb(0xC9CED6)));
  // The asked radius is more than fits: at height 40 the strip runs from y 5 to 16.8, and
  // RoundRect lowers the radius from 8 to half of that height, 5.9.
  c.Fill(RoundRect({10, 5}, {w - 10, h * 0.42f}, h * 0.2f), vec4(1, 1, 1, 0.5f));
}

void Panel(Canvas& c) {
  float w = float(c.width()), h = float(c.height());
  Sdf s = RoundRect({10, 8}, {w - 10, h - 14}, 48);
  // The shadow moves down 6 and fades over another 6, so it ends 12 px below the panel. The 14 px
  // left free at the bottom make room for it.
  c.Shadow(s, {0, 6}, 12, 0.35f);
  c.Fill(Grow(s, 2), Rgb(0xB8C3D3));
  c.Fill(s, Vertical(8, Rgb(0xFFFFFF), h - 14, Rgb(0xE6ECF4)));
}

// A white-gloved hand pointing up with its index finger, for the tutorial's drag hint.
void Hand(Canvas& c) {
  Sdf finger = Segment({50, 20}, {50, 84}, 13);
  Sdf knuckles = Union(Segment({70, 74}, {70, 92}, 12),
                       Union(Segment({90, 80}, {90, 98}, 11), Segment({108, 88}, {108, 104}, 10)));
  Sdf palm = RoundRect({36, 80}, {118, 150}, 26);
  Sdf thumb = Segment({40, 128}, {20, 98}, 12);
  Sdf hand = Union(Union(finger, knuckles), Union(palm, thumb));
  // All fingers, palm and thumb are outlined as one shape, so no edge lines appear where they
  // overlap. The creases are added afterwards, and the cuff goes last to cover the outline at the
  // wrist.
  Outlined(c, hand, Vertical(10, Rgb(0xFFFFFF), 150, Rgb(0xDCE3EE)), Rgb(0x1E232B), 4);
  // Creases between the folded fingers and a cuff at the wrist.
  for (float x : {80.0f, 99.0f}) c.Fill(Segment({x, 88}, {x, 104}, 1.5f), Rgb(0x1E232B, 0.5f));
  c.Fill(RoundRect({42, 138}, {112, 156}, 8), Rgb(0x2F6FE0));
}

void SelectFrame(Canvas& c) {
  float w = float(c.width()), h = float(c.height());
  Sdf s = RoundRect({10, 10}, {w - 10, h - 10}, 30);
  c.Fill(Ring(s, 5), Rgb(0xFFD23F, 0.5f), 8);
  c.Fill(Ring(s, 3.5f), Rgb(0xFFD23F));
}

}  // namespace

// ---- the list ----

std::vector<SpriteDef> AllSprites() {
  std::vector<SpriteDef> s;
  // Only stores the drawing function; it runs later, on a canvas that the caller makes in the size
  // given here. Anything a function captures must therefore outlive this call or be copied.
  auto add = [&](std::string name, int w, int h, std::function<void(Canvas&)> draw,
                 vec4 border = vec4(0)) {
    s.push_back({std::move(name), w, h, border, std::move(draw)});
  };
  add("coin", 128, 128, [](Canvas& c) { Coin(c, {64, 62}, 54); });
  // Colour number N is the road palette's entry N: coral, sunflower, mint, sky blue.
  const int ballColors[] = {0xFF5C66, 0xFFCC29, 0x38DB8F, 0x3D99FF};
  // The colour is copied into each function, because ballColors is gone by the time the balls are
  // drawn.
  for (int i = 0; i < 4; ++i)
    add("ball_" + std::to_string(i), 128, 128, [col = ballColors[i]](Canvas& c) {
      Ball(c, {64, 62}, 54, Rgb(col));
    });
  add("ball_white", 128, 128, [](Canvas& c) { Ball(c, {64, 62}, 54, Rgb(0xF2F4F8)); });
  add("star", 128, 128, [](Canvas& c) {
    Star(c, {64, 64}, 56, Rgb(0xFFF07A), Rgb(0xFFA41B), Rgb(0xB45F00));
  });
  add("star_empty", 128, 128, [](Canvas& c) {
    Star(c, {64, 64}, 56, Rgb(0x9AA4B5, 0.8f), Rgb(0x6E788A, 0.8f), Rgb(0x3A4250, 0.8f));
  });

  add("tk_coin", 128, 128, [](Canvas& c) { Coin(c, {64, 62}, 46); });
  add("tk_jewel", 128, 128, IconJewel);
  add("tk_bullet_box", 128, 128, IconBulletBox);
  add("tk_box_long", 128, 128, IconBoxLong);
  add("tk_box_small", 128, 128, IconBoxSmall);
  add("tk_barrel", 128, 128, IconBarrel);
  add("tk_spike_stick", 128, 128, IconSpikeStick);
  add("tk_sliding_post", 128, 128, IconSlidingPost);
  add("tk_laser", 128, 128, IconLaser);
  add("tk_walking_ball", 128, 128, IconWalkingBall);
  add("tk_delete", 128, 128, IconDelete);
  add("tk_cursor", 128, 128, IconCursor);

  // Each side must hold the whole rounded corner, or stretching would distort it. At the bottom
  // that is 18 px up to the raised face plus its radius of 34, 52 of the 56; at the top a pressed
  // face needs 12 + 34 = 46 of the 48.
  vec4 rectBorder(48, 56, 48, 48);  // left, bottom, right, top
  add(
      "btn_rect", 208, 128, [](Canvas& c) { RectButton(c, Green, false); }, rectBorder);
  add(
      "btn_rect_pressed", 208, 128, [](Canvas& c) { RectButton(c, Green, true); }, rectBorder);
  add(
      "btn_rect_blue", 208, 128, [](Canvas& c) { RectButton(c, Blue, false); }, rectBorder);
  add("btn_round", 160, 160, [](Canvas& c) { RoundButton(c, Blue, false); });
  add("btn_round_pressed", 160, 160, [](Canvas& c) { RoundButton(c, Blue, true); });

  // Takes the name without its prefix and a function that builds the shape, which is called only
  // when the sprite is drawn.
  auto glyph = [&](std::string name, std::function<Sdf()> shape) {
    add("icon_" + name, 112, 112, [shape](Canvas& c) { Glyph(c, shape()); });
  };
  glyph("play", PlayShape);
  glyph("pause", PauseShape);
  glyph("menu", MenuShape);
  glyph("restart", RestartShape);
  glyph("settings", GearShape);
  glyph("sound_on", [] { return Union(Speaker(G + vec2(-6, 0)), SoundWaves()); });
  glyph("sound_off",
        [] { return Union(Speaker(G + vec2(-10, 0)), Cross(G + vec2(22, 0), 11, 4.5f)); });
  glyph("vibration_on", [] { return Union(PhoneShape(), VibrationLines()); });
  glyph("vibration_off", [] {
    // The phone is first cut along the slash's own line with twice its half width, which leaves 5
    // px clear on either side. The end points have to match those in Slash.
    return Union(Subtract(PhoneShape(), Segment({24, 92}, {88, 20}, 10)), Slash());
  });
  glyph("arrow_left", [] { return Arrow({88, 56}, {22, 56}, 8, 26); });
  glyph("arrow_right", [] { return Arrow({24, 56}, {90, 56}, 8, 26); });
  glyph("close", [] { return Cross(G, 24, 8); });
  glyph("editor", PencilShape);
  glyph("undo", [] { return UndoShape(false); });
  glyph("redo", [] { return UndoShape(true); });
  glyph("copy", CopyShape);
  glyph("paste", PasteShape);
  glyph("trash", TrashShape);
  glyph("eraser", EraserShape);

  // The borders equal the 2 px margin plus the radius of the round ends, 22 here and 18 for the
  // fill, so only the straight middle stretches.
  add("bar_frame", 128, 48, BarFrame, vec4(24, 24, 24, 24));
  add("bar_fill", 128, 40, BarFill, vec4(20, 20, 20, 20));
  add("panel", 192, 192, Panel, vec4(64, 64, 64, 64));
  add("frame_select", 128, 128, SelectFrame, vec4(44, 44, 44, 44));
  add("hand", 136, 164, Hand);
  return s;
}

}  // namespace atlas
