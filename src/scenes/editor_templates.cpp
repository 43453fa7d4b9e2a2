#include "src/scenes/editor_templates.h"

#include <vector>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/image.h"
#include "src/config/locale.h"
#include "src/editor/ed_confirm_dialog.h"
#include "src/editor/ed_cursor_look.h"
#include "src/editor/ed_grid_follow.h"
#include "src/editor/ed_wall_label.h"
#include "src/scenes/window_parts.h"

namespace EditorTemplates {
namespace {

using eng::Color;
using eng::MaterialPtr;
using eng::MeshPtr;
using eng::SceneObject;

constexpr float RoadOuter = RoadHalfWidth + EdgeWidth;
// Past the end of the longest level a stage holds (1024 sections).
constexpr float RoadEnd = 21000;
constexpr float RoadStart = -100;
// The grid's stretch around its object, enough for the view and the camera's lag.
constexpr float GridBehind = 40, GridAhead = 80;
// Over every item, so the frame is never hidden by what it points at (the view is
// orthographic: height does not move it on the screen).
constexpr float FrameHeight = 3;

// The walls in orange, apart from the cursor's yellow.
constexpr Color WallOrange{1.0f, 0.55f, 0.20f, 1};
constexpr Color Plate{0.10f, 0.12f, 0.20f, 1};
constexpr Color BlockRed{1.0f, 0.18f, 0.20f, 1};

// A rectangle on the road, x0..x1 across and z0..z1 along.
struct Flat {
  float x0, z0, x1, z1;
};

// Flat rectangles at height y, facing up, as one mesh.
MeshPtr FlatRects(const std::vector<Flat>& rects, float y) {
  std::vector<glm::vec3> pos, normals;
  std::vector<uint32_t> idx;
  for (const Flat& r : rects) {
    auto base = static_cast<uint32_t>(pos.size());
    pos.insert(pos.end(), {{r.x0, y, r.z0}, {r.x1, y, r.z0}, {r.x1, y, r.z1}, {r.x0, y, r.z1}});
    normals.insert(normals.end(), 4, glm::vec3(0, 1, 0));
    idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  return eng::Mesh::Custom(pos, idx, normals);
}

// Drawn at its own colour, both faces: the road and its marks read the same in any light.
MaterialPtr Plain(Color c) {
  auto m = eng::Material::Unlit(c);
  m->doubleSided = true;
  m->fog = false;
  return m;
}

SceneObject& Draw(eng::Scene& s, SceneObject& parent, const char* name, const MeshPtr& mesh,
                  const MaterialPtr& mat) {
  SceneObject& o = s.CreateObject(name, &parent);
  o.AddComponent<eng::MeshRenderer>(mesh, mat);
  return o;
}

// A band across the road, centred on z.
Flat Across(float z, float width, float half = RoadOuter) {
  return {-half, z - width * 0.5f, half, z + width * 0.5f};
}

struct GridMeshes {
  MeshPtr shade, minor, major, border;
  GridMeshes() {
    std::vector<Flat> sh, mi, ma, bo;
    // Cell borders lie half a unit off the whole-numbered places.
    for (int k = int(-GridBehind); k <= int(GridAhead); ++k) {
      float z = float(k) - 0.5f;
      if (k % int(SectionLength) == 0)
        bo.push_back(Across(z, 0.10f, RoadHalfWidth));
      else if (k % 5 == 0)
        ma.push_back(Across(z, 0.06f, RoadHalfWidth));
      else
        mi.push_back(Across(z, 0.035f, RoadHalfWidth));
    }
    for (int x = -2; x <= 3; ++x)
      mi.push_back({float(x) - 0.5f - 0.0175f, -GridBehind - 0.5f, float(x) - 0.5f + 0.0175f,
                    GridAhead - 0.5f});
    // Every other section a shade lighter; the follow step keeps the same ones lit.
    for (float z0 = -GridBehind; z0 < GridAhead; z0 += 2 * SectionLength)
      sh.push_back({-RoadHalfWidth, z0 + SectionLength - 0.5f, RoadHalfWidth,
                    z0 + 2 * SectionLength - 0.5f});
    shade = FlatRects(sh, 0.005f);
    minor = FlatRects(mi, 0.010f);
    major = FlatRects(ma, 0.015f);
    border = FlatRects(bo, 0.020f);
  }
};

SceneObject& BuildWall(eng::Scene& s, SceneObject* parent) {
  static const MeshPtr band = FlatRects({Across(-0.5f, 0.3f)}, 0.03f);
  static const MeshPtr rim =
      FlatRects({{RoadOuter + 0.1f, -1.15f, RoadOuter + 1.7f, 0.15f}}, 0.03f);
  static const MeshPtr face =
      FlatRects({{RoadOuter + 0.17f, -1.08f, RoadOuter + 1.63f, 0.08f}}, 0.04f);
  static const MaterialPtr orange = Plain(WallOrange), plate = Plain(Plate);
  SceneObject& root = s.CreateObject("EdWall", parent);
  Draw(s, root, "Band", band, orange);
  Draw(s, root, "PlateRim", rim, orange);
  Draw(s, root, "Plate", face, plate);
  SceneObject& label = s.CreateObject("Distance", &root);
  label.transform().localPosition = {RoadOuter + 0.9f, 0.06f, -0.5f};
  // Lying on the road, its top towards +z: the top of the screen.
  label.transform().SetLocalEulerAngles({90, 0, 0});
  auto& text = label.AddComponent<eng::TextMesh>();
  text.characterSize = 0.6f;
  text.color = WallOrange;
  text.font = eng::Font::Bold();
  text.fog = false;
  root.AddComponent<EdWallLabel>().text = &text;
  return root;
}

SceneObject& BuildRouteBlock(eng::Scene& s, SceneObject* parent) {
  static const MeshPtr band = FlatRects({Across(0, 1.0f)}, 0.035f);
  static const MeshPtr edges = FlatRects({Across(-0.5f, 0.1f), Across(0.5f, 0.1f)}, 0.04f);
  static const MaterialPtr fill = Plain({BlockRed.r, BlockRed.g, BlockRed.b, 0.38f}),
                           edge = Plain(BlockRed);
  SceneObject& root = s.CreateObject("EdRouteBlock", parent);
  Draw(s, root, "Band", band, fill);
  Draw(s, root, "Edges", edges, edge);
  return root;
}

// Two rows of black and white squares across the road, centred on the line, and its word
// beside the road, clear of the wall plates.
SceneObject& BuildFinish(eng::Scene& s, SceneObject* parent) {
  struct Checks {
    MeshPtr light, dark;
    Checks() {
      std::vector<Flat> l, d;
      constexpr float Side = 0.5f;
      for (int row = 0; row < 2; ++row)
        for (int i = 0; i < int(2 * RoadHalfWidth / Side); ++i) {
          float x = -RoadHalfWidth + Side * float(i), z = Side * float(row - 1);
          ((i + row) % 2 ? d : l).push_back({x, z, x + Side, z + Side});
        }
      light = FlatRects(l, 0.05f);
      dark = FlatRects(d, 0.05f);
    }
  };
  static const Checks m;
  static const MaterialPtr white = Plain({0.96f, 0.97f, 1, 1}),
                           black = Plain({0.05f, 0.06f, 0.1f, 1});
  SceneObject& root = s.CreateObject("EdFinish", parent);
  Draw(s, root, "Light", m.light, white);
  Draw(s, root, "Dark", m.dark, black);
  SceneObject& label = s.CreateObject("Word", &root);
  label.transform().localPosition = {RoadOuter + 0.9f, 0.06f, 1.2f};
  label.transform().SetLocalEulerAngles({90, 0, 0});
  auto& text = label.AddComponent<eng::TextMesh>();
  text.text = Locale::Get("ed_finish");
  text.characterSize = 0.42f;
  text.color = {0.96f, 0.97f, 1, 1};
  text.font = eng::Font::Bold();
  text.fog = false;
  return root;
}

SceneObject& BuildConfirm(eng::Scene& s, SceneObject* parent) {
  using namespace WindowParts;
  SceneObject& root = Root(s, parent, "EdConfirm");
  auto& dialog = root.AddComponent<EdConfirmDialog>();
  SceneObject& window = Root(s, &root, "Window");
  Dim(s, window, 0.6f);
  SceneObject& panel = Panel(s, window, {0, 40}, {900, 620});
  dialog.question = &Label(s, panel, "Question", "", {0, 100}, {780, 320}, 56, Ink);
  dialog.yesButton =
      &TextButton(s, panel, "YesButton", Locale::Get("ed_yes"), {-205, -185}, {360, 160});
  eng::ui::Button& no =
      TextButton(s, panel, "NoButton", Locale::Get("ed_no"), {205, -185}, {360, 160});
  // The safe answer in the other colour, so the two never read alike.
  if (auto* face = no.sceneObject().GetComponent<eng::ui::Image>())
    face->SetSprite(Sprite("btn_rect_blue"));
  dialog.noButton = &no;
  dialog.window = &window;
  return root;
}

}  // namespace

void Register() {
  if (eng::Templates::Has(Wall)) return;
  eng::Templates::Register(Wall, BuildWall);
  eng::Templates::Register(RouteBlock, BuildRouteBlock);
  eng::Templates::Register(Confirm, BuildConfirm);
  eng::Templates::Register(Finish, BuildFinish);
}

SceneObject& BuildRoad(eng::Scene& s) {
  static const MeshPtr deck = FlatRects({{-RoadHalfWidth, RoadStart, RoadHalfWidth, RoadEnd}}, 0);
  static const MeshPtr edges = FlatRects({{-RoadOuter, RoadStart, -RoadHalfWidth, RoadEnd},
                                          {RoadHalfWidth, RoadStart, RoadOuter, RoadEnd}},
                                         0.01f);
  static const MaterialPtr deckMat = Plain({0.20f, 0.23f, 0.32f, 1}),
                           edgeMat = Plain({0.86f, 0.89f, 0.96f, 1});
  SceneObject& root = s.CreateObject("EdRoad");
  Draw(s, root, "Deck", deck, deckMat);
  Draw(s, root, "Edges", edges, edgeMat);
  return root;
}

SceneObject& BuildGrid(eng::Scene& s, SceneObject& view) {
  static const GridMeshes m;
  static const MaterialPtr shade = Plain({1, 1, 1, 0.05f}), minor = Plain({1, 1, 1, 0.10f}),
                           major = Plain({1, 1, 1, 0.24f}), border = Plain({0.42f, 0.86f, 1, 0.9f});
  SceneObject& root = s.CreateObject("EdGrid");
  Draw(s, root, "Shade", m.shade, shade);
  Draw(s, root, "Lines", m.minor, minor);
  Draw(s, root, "Fifths", m.major, major);
  Draw(s, root, "Sections", m.border, border);
  root.AddComponent<EdGridFollow>().target = &view;
  return root;
}

EdCursorLook& BuildCursorLook(eng::Scene& s, SceneObject& cursor) {
  constexpr float In = 0.46f, Out = 0.58f;
  static const MeshPtr frame = FlatRects(
      {{-Out, -Out, Out, -In}, {-Out, In, Out, Out}, {-Out, -In, -In, In}, {In, -In, Out, In}},
      FrameHeight);
  static const MeshPtr cell = FlatRects({{-0.5f, -0.5f, 0.5f, 0.5f}}, 0.045f);
  // Its own materials: the look recolours them.
  auto& look = cursor.AddComponent<EdCursorLook>();
  look.frame = Plain(look.drawColor);
  look.fill = Plain(look.drawColor);
  Draw(s, cursor, "CursorFrame", frame, look.frame);
  Draw(s, cursor, "CursorCell", cell, look.fill);
  return look;
}

}  // namespace EditorTemplates
