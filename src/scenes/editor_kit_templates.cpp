/*
 * Builds the editor's kit panels, previews and tool plate in code and registers their builders by
 * name, so they can be instantiated later wherever they are needed. A kit panel's builder lays out
 * the widgets, adds the matching HUD component to the root and either stores widget pointers in it
 * or, for the draw switch, binds a handler to it. The previews reuse the item templates under
 * another name. BuildToolStrip makes no plates itself: it prepares a scrolling row and gives
 * EdToolPanel that row and the plate's template name.
 */
#include "src/scenes/editor_kit_templates.h"

#include <utility>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "src/config/locale.h"
#include "src/editor/ed_tk_factory.h"
#include "src/editor/ed_tk_hmove_hud.h"
#include "src/editor/ed_tk_lazer_hud.h"
#include "src/editor/ed_tk_simple_hud.h"
#include "src/editor/ed_tk_walk_ball_hud.h"
#include "src/editor/ed_tool_panel.h"
#include "src/editor/wdg_tool_plate.h"
#include "src/scenes/item_templates.h"
#include "src/scenes/window_parts.h"
#include "src/ui/ui_click.h"

namespace EditorKitTemplates {
namespace {

using eng::SceneObject;
using eng::ui::RectTransform;
using namespace WindowParts;

constexpr glm::vec2 PanelSize{PanelWidth, PanelHeight};
// Leaves room in the panel: a button centred at -5 spans -80 to 70, while the panel spans -115 to
// 115.
constexpr float ButtonHeight = 150;
constexpr float StepButton = 120;  // the square - and + buttons
constexpr float ValueFont = 50;    // a value the kit sets: "left", "mid"
constexpr float CaptionFont = 30;  // a small title over a value
constexpr eng::Color Off{0.62f, 0.66f, 0.72f, 1};
constexpr eng::Color StripTint{0.20f, 0.25f, 0.36f, 0.92f};
constexpr eng::Color PlateTint{0.88f, 0.93f, 1.0f, 1};
constexpr eng::Color KeyTint{0.45f, 0.52f, 0.64f, 1};  // the number key, quiet in a corner
// With the selection frame's extra 24 a plate is 184 high; a strip of 210 less the rim of 12 on
// both sides shows 186.
constexpr glm::vec2 PlateSize{140, 160};               // its frame still fits the strip
// Wider than the 12 units the selection frame reaches past a plate, so the frame is not cut at the
// row's start and does not touch the next plate.
constexpr float PlateGap = 14;
constexpr float StripRim = 12;

// The rounded panel every kit panel stands on; a root of its own until the editor attaches it.
SceneObject& KitPanel(eng::Scene& scene, SceneObject* parent, const char* name) {
  SceneObject& root = scene.CreateObject(name, parent);
  root.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, PanelSize);
  auto& face = root.AddComponent<eng::ui::Image>();
  face.SetSprite(Sprite("panel"));
  face.type = eng::ui::ImageType::Sliced;
  return root;
}

// A square button with a big sign on it ("-", "+").
eng::ui::Button& StepButtonWith(eng::Scene& scene, SceneObject& parent, const char* name,
                                const char* sign, glm::vec2 pos) {
  eng::ui::Button& b = TextButton(scene, parent, name, sign, pos, {StepButton, StepButton});
  // The text is found by the child name that TextButton gives it; if there is no such child, the
  // sign keeps the size TextButton chose. Here the size comes to 120 * 0.6 = 72.
  if (SceneObject* label = b.sceneObject().FindChild("Label"))
    label->GetComponent<eng::ui::Text>()->fontSize = StepButton * 0.6f;
  return b;
}

// A value the kit sets, with a small caption over it.
eng::ui::Text& Value(eng::Scene& scene, SceneObject& parent, const char* name,
                     const std::string& caption, const std::string& value, glm::vec2 pos,
                     float width) {
  // An empty caption makes no object, as for the direction value. Otherwise the caption's box
  // starts 42 above the value's centre, 7 clear of the value's own box, which ends at 35.
  if (!caption.empty())
    Label(scene, parent, "Caption", caption, pos + glm::vec2(0, 62), {width + 40, 40}, CaptionFont,
          Ink);
  return OutlinedLabel(scene, parent, name, value, pos, {width, 70}, ValueFont, Gold);
}

SceneObject& BuildSimpleHUD(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = KitPanel(scene, parent, EdTkFactory::SimpleHUD);
  auto& hud = root.AddComponent<EdTkSimpleHUD>();

  // The draw switch: a flat grey plate while off; on, a green button lights up under the
  // pencil.
  constexpr glm::vec2 SwitchSize{520, ButtonHeight + 10};
  SceneObject& sw = scene.CreateObject("DrawToggle", &root);
  sw.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, SwitchSize);
  auto& face = sw.AddComponent<eng::ui::Image>();
  face.SetSprite(Sprite("panel"));
  face.type = eng::ui::ImageType::Sliced;
  face.color = Off;
  // Made before the glyph and the label, so that it is drawn over the grey face but under both of
  // them.
  SceneObject& on = scene.CreateObject("OnFace", &sw);
  on.AddComponent<RectTransform>().Stretch();
  auto& onFace = on.AddComponent<eng::ui::Image>();
  onFace.SetSprite(Sprite("btn_rect"));
  onFace.type = eng::ui::ImageType::Sliced;
  // It covers the whole switch, so it stays out of hit tests and leaves the press to the switch's
  // own face.
  onFace.raycastTarget = false;
  // The glyph spans -212 to -128 and the label's box -110 to 210, so a long word has 320 units
  // before it leaves its box.
  Icon(scene, sw, "Glyph", "icon_editor", {-SwitchSize.x * 0.5f + 90, 8}, {84, 84});
  OutlinedLabel(scene, sw, "Label", Locale::Get("ed_draw"), {50, 8}, {SwitchSize.x - 200, 100}, 58,
                White);
  auto& toggle = sw.AddComponent<eng::ui::Toggle>();
  toggle.graphic = &onFace;
  // Set silently and before the handlers are added, so building the panel neither clicks nor calls
  // CMD_AppendItem.
  toggle.SetIsOnWithoutNotify(false);
  toggle.onValueChanged += [](bool) { UiClick::Play(); };
  // Bound to the component on this panel's own root, so a second instance would drive its own kit.
  toggle.onValueChanged += eng::Multicast<bool>::Handler::Bind<&EdTkSimpleHUD::CMD_AppendItem>(hud);
  return root;
}

// The widgets run from -485 to 495 inside a panel that ends at 520 on either side. The speed group
// sits 15 lower than the rest to make room for its caption.
SceneObject& BuildHMoveHUD(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = KitPanel(scene, parent, EdTkFactory::HMoveHUD);
  auto& hud = root.AddComponent<EdTkHMoveHUD>();
  // Direction: arrows either side of it. Speed: - and + either side of it. Then create.
  hud.btDirLeft = &RoundButton(scene, root, "DirLeft", "arrow_left", {-420, -5}, 130);
  hud.textDir = &Value(scene, root, "TextDir", {}, "left", {-300, -5}, 120);
  hud.btDirRight = &RoundButton(scene, root, "DirRight", "arrow_right", {-180, -5}, 130);
  hud.btSpeedDec = &StepButtonWith(scene, root, "SpeedDec", "-", {-25, -20});
  hud.textSpeed = &Value(scene, root, "TextSpeed", Locale::Get("ed_speed"), "low", {95, -20}, 120);
  hud.btSpeedInc = &StepButtonWith(scene, root, "SpeedInc", "+", {215, -20});
  hud.btCreate =
      &TextButton(scene, root, "Create", Locale::Get("ed_create"), {390, -5}, {210, ButtonHeight});
  return root;
}

// Three buttons 310 wide at steps of 340 leave gaps of 30 and end at 495 on either side.
SceneObject& BuildLazerHUD(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = KitPanel(scene, parent, EdTkFactory::LazerHUD);
  auto& hud = root.AddComponent<EdTkLazerHUD>();
  constexpr glm::vec2 Size{310, ButtonHeight};
  hud.btAPoint = &TextButton(scene, root, "PointA", Locale::Get("ed_point_a"), {-340, -5}, Size);
  hud.btBPoint = &TextButton(scene, root, "PointB", Locale::Get("ed_point_b"), {0, -5}, Size);
  hud.btCreate = &TextButton(scene, root, "Create", Locale::Get("ed_create"), {340, -5}, Size);
  return root;
}

// Seven parts share one row, so the value is 100 wide and the buttons 205: point A ends at 62.5,
// point B starts at 77.5, and create ends at 502.5, still inside 520.
SceneObject& BuildWalkBallHUD(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = KitPanel(scene, parent, EdTkFactory::WalkBallHUD);
  auto& hud = root.AddComponent<EdTkWalkBallHUD>();
  hud.btSpeedDec = &StepButtonWith(scene, root, "SpeedDec", "-", {-440, -20});
  hud.speedText =
      &Value(scene, root, "SpeedText", Locale::Get("ed_speed"), "low", {-330, -20}, 100);
  hud.btSpeedInc = &StepButtonWith(scene, root, "SpeedInc", "+", {-220, -20});
  constexpr glm::vec2 Size{205, ButtonHeight};
  hud.btAPoint = &TextButton(scene, root, "PointA", Locale::Get("ed_point_a"), {-40, -5}, Size);
  hud.btBPoint = &TextButton(scene, root, "PointB", Locale::Get("ed_point_b"), {180, -5}, Size);
  hud.btCreate = &TextButton(scene, root, "Create", Locale::Get("ed_create"), {400, -5}, Size);
  return root;
}

// The previews are the items' own looks, posts and all; the kit moves the posts.
SceneObject& BuildPreview(eng::Scene& scene, SceneObject* parent, const char* item,
                          const char* name) {
  // The item's template must be known before Instantiate looks it up by name.
  ItemTemplates::Register();
  SceneObject* obj = eng::Templates::Instantiate(item, scene, parent);
  // A builder has to return a reference, so an item that can't be made gives an empty object with
  // the preview's name, without any posts.
  if (!obj) return scene.CreateObject(name, parent);
  // Replaces the name the item came with, so the object carries the preview's template name.
  obj->name = name;
  return *obj;
}

SceneObject& BuildToolButton(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = scene.CreateObject("ToolPlate", parent);
  root.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, PlateSize);
  auto& face = root.AddComponent<eng::ui::Image>();
  face.SetSprite(Sprite("panel"));
  face.type = eng::ui::ImageType::Sliced;
  face.color = PlateTint;
  WithClick(root.AddComponent<eng::ui::Button>());
  auto& plate = root.AddComponent<Wdg_ToolPlate>();

  SceneObject& ico = scene.CreateObject("Ico", &root);
  ico.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 22}, {88, 88});
  auto& img = ico.AddComponent<eng::ui::Image>();
  img.preserveAspect = true;
  // A press on the picture must reach the plate's face, which carries the button.
  img.raycastTarget = false;
  plate.icon = &img;
  constexpr float NameWidth = PlateSize.x - 30;
  plate.nameText = &Label(scene, root, "Name", "", {0, -42}, {NameWidth, 32}, 24, Ink);
  // The name is still empty here, so the plate is handed the fitting step for use once it has a
  // real text. The width is 140 - 30 = 110.
  plate.fitName = [](eng::ui::Text& t) { OneLine(t, NameWidth); };
  // Top left corner: the box starts 16 from the plate's left edge and 15 below its top.
  eng::ui::Text& key =
      Label(scene, root, "Key", "", {-PlateSize.x * 0.5f + 32, PlateSize.y * 0.5f - 30}, {32, 30},
            22, KeyTint);
  plate.keyText = &key;

  // Added last to lie over the plate, reaching 12 units past it on each side.
  SceneObject& board =
      Icon(scene, root, "SelectBoard", "frame_select", {0, 0}, PlateSize + glm::vec2(24, 24));
  auto* frame = board.GetComponent<eng::ui::Image>();
  // The frame is 164 x 184, not square, so it must stretch to the box instead of keeping its
  // picture's proportions.
  frame->preserveAspect = false;
  frame->type = eng::ui::ImageType::Sliced;
  plate.selectBoard = &board;
  return root;
}

}  // namespace

void Register() {
  const std::pair<const char*, eng::Templates::Builder> all[] = {
      {EdTkFactory::SimpleHUD, BuildSimpleHUD},
      {EdTkFactory::HMoveHUD, BuildHMoveHUD},
      {EdTkFactory::LazerHUD, BuildLazerHUD},
      {EdTkFactory::WalkBallHUD, BuildWalkBallHUD},
      {EdTkFactory::LazerPreview,
       [](eng::Scene& s, SceneObject* p) -> SceneObject& {
         return BuildPreview(s, p, ItemTemplates::Lazer, EdTkFactory::LazerPreview);
       }},
      {EdTkFactory::WalkBallPreview,
       [](eng::Scene& s, SceneObject* p) -> SceneObject& {
         return BuildPreview(s, p, ItemTemplates::WalkBall, EdTkFactory::WalkBallPreview);
       }},
      {ToolButton, BuildToolButton},
  };
  // Names already registered are skipped, so repeated calls are harmless and an earlier builder
  // under the same name stays in force.
  for (const auto& [name, build] : all)
    if (!eng::Templates::Has(name)) eng::Templates::Register(name, build);
}

EdToolPanel& BuildToolStrip(eng::Scene& scene, SceneObject& strip) {
  Register();
  auto& band = strip.AddComponent<eng::ui::Image>();
  band.SetSprite(Sprite("panel"));
  band.type = eng::ui::ImageType::Sliced;
  band.color = StripTint;

  // The plates scroll sideways, clipped a little inside the band's rim.
  SceneObject& view = ClipView(scene, strip, "ToolView", StripRim);
  SceneObject& row = scene.CreateObject("ToolRow", &view);
  auto& rowRect = row.AddComponent<RectTransform>();
  // Tied to the view's left edge and full height, with the pivot on the left, so that width gained
  // from added plates extends to the right.
  rowRect.anchorMin = {0, 0};
  rowRect.anchorMax = {0, 1};
  rowRect.pivot = {0, 0.5f};
  rowRect.sizeDelta = {0, 0};
  auto& stack = row.AddComponent<eng::ui::StackLayout>();
  stack.direction = eng::ui::StackDirection::Right;
  // A plate takes 140 + 14 = 154 units, so a view 1056 wide shows six whole plates and most of a
  // seventh, a hint that the row scrolls.
  stack.spacing = PlateGap;
  stack.padding = PlateGap;
  auto& scroll = view.AddComponent<eng::ui::ScrollView>();
  scroll.content = &row;
  scroll.horizontal = true;
  scroll.vertical = false;

  auto& panel = strip.AddComponent<EdToolPanel>();
  panel.toolsPanel = &row;
  // A template name, not an object: it can be resolved only because Register has run above.
  panel.wdgToolButtonPrefab = ToolButton;
  panel.tkIcoAtlasPrefab = eng::SpriteAtlas::Find("ui_atlas");
  return panel;
}

}  // namespace EditorKitTemplates
