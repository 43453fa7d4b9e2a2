#pragma once
// A small anti-aliased painter: shapes are signed distance functions (negative inside, in
// pixels), and a pixel's coverage is how far its centre lies inside the edge. Layers are
// composed with "over" in premultiplied colour. Image y runs down.
#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace atlas {

using glm::vec2;
using glm::vec4;
using Sdf = std::function<float(vec2)>;
using Paint = std::function<vec4(vec2)>;  // straight (not premultiplied) RGBA

inline vec4 Rgb(int hex, float a = 1) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}
inline vec4 Mix(vec4 a, vec4 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline vec4 Shade(vec4 c, float k) {
  auto ch = [k](float v) { return std::clamp(v * k, 0.0f, 1.0f); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}
inline vec4 Lighten(vec4 c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }

// Shapes.
inline Sdf Circle(vec2 c, float r) {
  return [=](vec2 p) { return glm::length(p - c) - r; };
}
inline Sdf Ellipse(vec2 c, vec2 r) {
  // Scaled circle; close enough to a true distance for the small eccentricities used here.
  return [=](vec2 p) {
    vec2 q = (p - c) / r;
    return (glm::length(q) - 1) * std::min(r.x, r.y);
  };
}
inline Sdf RoundRect(vec2 min, vec2 max, float radius) {
  return [=](vec2 p) {
    vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
    float r = std::min(radius, std::min(half.x, half.y));
    vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
  };
}
inline Sdf Segment(vec2 a, vec2 b, float halfWidth) {
  return [=](vec2 p) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
  };
}
inline Sdf Polygon(std::vector<vec2> v) {
  return [v = std::move(v)](vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      vec2 e = v[j] - v[i], w = p - v[i];
      vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      if ((v[i].y > p.y) != (v[j].y > p.y) &&
          p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
  };
}
inline std::vector<vec2> StarPoints(vec2 c, float outer, float inner, int points = 5) {
  std::vector<vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = -1.5707963f + i * 3.14159265f / points;
    float r = i % 2 ? inner : outer;
    v.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
  }
  return v;
}

// Combinations.
inline Sdf Union(Sdf a, Sdf b) {
  return [=](vec2 p) { return std::min(a(p), b(p)); };
}
inline Sdf Subtract(Sdf a, Sdf b) {
  return [=](vec2 p) { return std::max(a(p), -b(p)); };
}
inline Sdf Intersect(Sdf a, Sdf b) {
  return [=](vec2 p) { return std::max(a(p), b(p)); };
}
inline Sdf Ring(Sdf a, float halfWidth) {
  return [=](vec2 p) { return std::abs(a(p)) - halfWidth; };
}
inline Sdf Grow(Sdf a, float by) {
  return [=](vec2 p) { return a(p) - by; };
}
inline Sdf Offset(Sdf a, vec2 by) {
  return [=](vec2 p) { return a(p - by); };
}

// Paints.
inline Paint Solid(vec4 c) {
  return [=](vec2) { return c; };
}
inline Paint Vertical(float y0, vec4 top, float y1, vec4 bottom) {
  return [=](vec2 p) { return Mix(top, bottom, (p.y - y0) / (y1 - y0)); };
}
// Lit sphere: bright towards `light`, dark at the far rim.
inline Paint Sphere(vec2 c, float r, vec4 base) {
  return [=](vec2 p) {
    vec2 light = c + vec2(-0.35f, -0.4f) * r;
    float t = glm::length(p - light) / (r * 1.45f);
    vec4 col = Mix(Lighten(base, 0.5f), Shade(base, 0.7f), t * t);
    col.a = base.a;
    return col;
  };
}

class Canvas {
public:
  Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h, vec4(0)) {}
  int width() const { return w_; }
  int height() const { return h_; }

  // soft > 1 widens the edge: soft shadows and glows.
  void Fill(const Sdf& shape, const Paint& paint, float soft = 1.0f) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        vec2 p(x + 0.5f, y + 0.5f);
        float d = shape(p);
        float cover = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
        if (cover <= 0) continue;
        vec4 c = paint(p);
        float a = c.a * cover;
        vec4& dst = px_[size_t(y) * w_ + x];
        dst = vec4(vec2(c.r, c.g) * a, c.b * a, a) + dst * (1 - a);
      }
  }
  void Fill(const Sdf& shape, vec4 color, float soft = 1.0f) { Fill(shape, Solid(color), soft); }
  // A soft dark copy of the shape below and to the right of it.
  void Shadow(const Sdf& shape, vec2 offset = {0, 4}, float softness = 6, float alpha = 0.35f) {
    Fill(Offset(shape, offset), vec4(0, 0, 0, alpha), softness);
  }

  // Straight-alpha RGBA bytes; fully transparent pixels take a neighbour's colour so that
  // filtering at the edges does not darken them.
  std::vector<unsigned char> Bytes() const {
    std::vector<vec4> c = px_;
    for (vec4& v : c)
      if (v.a > 0) v = vec4(vec2(v.r, v.g) / v.a, v.b / v.a, v.a);
    for (int pass = 0; pass < 3; ++pass) {
      std::vector<vec4> next = c;
      for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
          vec4& v = next[size_t(y) * w_ + x];
          if (v.a > 0 || (v.r + v.g + v.b) > 0) continue;
          for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
            const vec4& n = c[size_t(ny) * w_ + nx];
            if (n.a > 0 || (n.r + n.g + n.b) > 0) {
              v = vec4(n.r, n.g, n.b, 0);
              break;
            }
          }
        }
      c = std::move(next);
    }
    std::vector<unsigned char> out(size_t(w_) * h_ * 4);
    for (size_t i = 0; i < c.size(); ++i)
      for (int k = 0; k < 4; ++k)
        out[i * 4 + k] = (unsigned char)std::lround(std::clamp(c[i][k], 0.0f, 1.0f) * 255.0f);
    return out;
  }

private:
  int w_, h_;
  std::vector<vec4> px_;
};

}  // namespace atlas
