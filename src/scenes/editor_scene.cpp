// The editor scene. Sections: the world (camera, light, road, grid, cursor, wall markers,
// the item factory); the canvas with the touch area under everything, the top bar, the
// route pill, the left column, the kit's container and the tool strip; the editor's
// services, given the widgets they drive.
#include "src/scenes/editor_scene.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/editor/ed_camera.h"
#include "src/editor/ed_confirm_dialog.h"
#include "src/editor/ed_core.h"
#include "src/editor/ed_cursor.h"
#include "src/editor/ed_cursor_look.h"
#include "src/editor/ed_finish_marker.h"
#include "src/editor/ed_route_check.h"
#include "src/editor/ed_section_gen.h"
#include "src/editor/ed_tk_factory.h"
#include "src/editor/ed_view_fit.h"
#include "src/gameplay/sound_manager.h"
#include "src/scenes/editor_kit_templates.h"
#include "src/scenes/editor_templates.h"
#include "src/scenes/hud_parts.h"
#include "src/scenes/item_templates.h"
#include "src/scenes/sound_templates.h"
#include "src/scenes/window_parts.h"
#include "src/stage/item_factory.h"
#include "src/ui/ui_click.h"

namespace {

using eng::SceneObject;
using eng::ui::RectTransform;
using HudParts::Box;
using HudParts::Picture;

constexpr glm::vec2 Top{0.5f, 1}, TopLeft{0, 1}, TopRight{1, 1}, Bottom{0.5f, 0},
    Centre{0.5f, 0.5f};

// Canvas units, from the top and the bottom of a 1080 x 1920 portrait screen.
constexpr float TopBarHeight = 300;
constexpr float ColumnTop = 420;
constexpr float StripHeight = 210;
constexpr float KitHeight = 250;
constexpr float ColumnButtonSize = 116;
constexpr float ColumnStep = 165;
constexpr float ColumnWidth = 180;

// Opaque: the road runs on under the bars, and items there would show through the texts.
constexpr eng::Color BarColor{0.06f, 0.08f, 0.16f, 1.0f};
constexpr eng::Color Muted{0.72f, 0.80f, 0.95f, 1};

// What the editor's services are given.
struct EditorWidgets {
  SceneObject* touchArea = nullptr;
  SceneObject* wheelArea = nullptr;
  eng::ui::Button* menu = nullptr;
  eng::ui::Button* prev = nullptr;
  eng::ui::Button* next = nullptr;
  eng::ui::Button* save = nullptr;
  eng::ui::Text* slot = nullptr;
  eng::ui::Text* sid = nullptr;
  eng::ui::Text* time = nullptr;
  eng::ui::Text* route = nullptr;
  eng::ui::Button* undo = nullptr;
  eng::ui::Button* redo = nullptr;
  eng::ui::Toggle* deleteMode = nullptr;
  eng::ui::Button* copy = nullptr;
  eng::ui::Button* paste = nullptr;
  eng::ui::Button* clear = nullptr;
  SceneObject* kitHud = nullptr;
  eng::ui::Text* itemName = nullptr;
  SceneObject* strip = nullptr;
};

// ---- the world ----

SceneObject& BuildCamera(eng::Scene& scene) {
  SceneObject& o = scene.CreateObject("Main Camera");
  o.tag = "MainCamera";
  o.transform().SetPosition({0, EdCamera::Height, 0});
  auto& cam = o.AddComponent<eng::Camera>();
  cam.orthographic = true;
  o.AddComponent<EdViewFit>().halfHeight = EditorScene::ViewHalfHeight;
  cam.nearClip = 0.5f;
  cam.farClip = 60;
  cam.clear = eng::CameraClear::SolidColor;
  cam.backgroundColor = EditorTemplates::Background;
  o.AddComponent<EdCamera>();

  // From high above and a little behind: items read as solid shapes, not flat discs.
  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetLocalEulerAngles({70, -25, 0});
  auto& light = sun.AddComponent<eng::Light>();
  light.color = {1.0f, 0.97f, 0.92f, 1};
  light.ambient = {0.50f, 0.52f, 0.60f, 1};
  return o;
}

struct World {
  EdCursor& cursor;
  eng::Camera& camera;
};

World BuildWorld(eng::Scene& scene) {
  EditorTemplates::Register();
  SceneObject& camera = BuildCamera(scene);

  EditorTemplates::BuildRoad(scene);
  EditorTemplates::BuildGrid(scene, camera);
  SceneObject& cursorObj = scene.CreateObject("EdCursor");
  auto& cursor = cursorObj.AddComponent<EdCursor>();
  EditorTemplates::BuildCursorLook(scene, cursorObj);
  // The core gives it the cursor again when it starts; the view follows from the first frame.
  camera.GetComponent<EdCamera>()->SetCursor(&cursor);
  scene.CreateObject("EdSectionGen").AddComponent<EdSectionGen>().wallPrefab =
      EditorTemplates::Wall;
  auto& items = scene.CreateObject("ItemFactory").AddComponent<ItemFactory>();
  ItemTemplates::SetupTopViewFactory(items);
  return {cursor, *camera.GetComponent<eng::Camera>()};
}

// ---- the canvas ----

SceneObject& Stretched(eng::Scene& scene, SceneObject& parent, const char* name) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Stretch();
  return o;
}

// A plain dark band across the whole width, `height` tall, at the top or the bottom.
SceneObject& Band(eng::Scene& scene, SceneObject& parent, const char* name, bool top, float offset,
                  float height) {
  SceneObject& o = scene.CreateObject(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  float edge = top ? 1.0f : 0.0f;
  rt.anchorMin = {0, edge};
  rt.anchorMax = {1, edge};
  rt.pivot = {0.5f, edge};
  rt.anchoredPosition = {0, top ? -offset : offset};
  rt.sizeDelta = {0, height};
  o.AddComponent<eng::ui::Image>().color = BarColor;
  return o;
}

// A fixed word on one line, made smaller where it is longer than its box.
void Caption(eng::Scene& scene, SceneObject& parent, const char* name, const std::string& text,
             glm::vec2 pos, glm::vec2 size, float fontSize, eng::Color color) {
  WindowParts::OneLine(
      WindowParts::OutlinedLabel(scene, parent, name, text, pos, size, fontSize, color), size.x);
}

void BuildTopBar(eng::Scene& scene, SceneObject& canvas, EditorWidgets& w) {
  using namespace WindowParts;
  SceneObject& bar = Band(scene, canvas, "TopBar", true, 0, TopBarHeight);
  // Rows from the bar's centre: the buttons' row, then the SID, then the time line.
  constexpr float Row1 = 45, Row2 = -60, Row3 = -112;
  w.menu = &RoundButton(scene, bar, "MenuButton", "menu", {-445, Row1}, 140);
  w.prev = &RoundButton(scene, bar, "PrevSlotButton", "arrow_left", {-215, Row1}, 112);
  w.next = &RoundButton(scene, bar, "NextSlotButton", "arrow_right", {215, Row1}, 112);
  Caption(scene, bar, "SlotCaption", Locale::Get("level"), {0, Row1 + 44}, {300, 50}, 36, Muted);
  w.slot = &OutlinedLabel(scene, bar, "SlotNumber", "", {0, Row1 - 14}, {300, 90}, 76, White);
  w.save = &TextButton(scene, bar, "SaveButton", Locale::Get("play"), {405, Row1 + 6}, {236, 132},
                       "play");
  Caption(scene, bar, "SaveCaption", Locale::Get("ed_save_play"), {405, Row1 - 80}, {260, 40}, 26,
          Muted);
  w.sid = &OutlinedLabel(scene, bar, "StageSID", "", {0, Row2}, {560, 50}, 38, Gold);
  w.time = &OutlinedLabel(scene, bar, "StageTime", "", {0, Row3}, {760, 50}, 38, White);
  for (eng::ui::Text* line : {w.slot, w.sid, w.time}) line->wrap = false;
}

void BuildRoutePill(eng::Scene& scene, SceneObject& canvas, EditorWidgets& w) {
  SceneObject& pill =
      Box(scene, canvas, "RouteStatus", TopRight, {-24, -TopBarHeight - 18}, {620, 96}, {1, 1});
  Picture(pill, "bar_frame", HudParts::White, true);
  // Two lines at most: the longest results name the balls, the boss and a distance.
  w.route = &WindowParts::OutlinedLabel(scene, pill, "Text", "", {0, 2}, {590, 90}, 30,
                                        WindowParts::White);
}

// A row of the column: its button (or switch) in the middle, the caption under it.
SceneObject& ColumnRow(eng::Scene& scene, SceneObject& column, const char* name,
                       const std::string& caption, int row) {
  float y = -ColumnButtonSize * 0.5f - ColumnStep * float(row);
  SceneObject& o = Box(scene, column, name, Top, {0, y}, {ColumnWidth, ColumnButtonSize});
  Caption(scene, o, "Caption", caption, {0, -74}, {ColumnWidth, 36}, 27, WindowParts::White);
  return o;
}

eng::ui::Button& ColumnButton(eng::Scene& scene, SceneObject& column, const char* name,
                              const char* glyph, const std::string& caption, int row) {
  SceneObject& o = ColumnRow(scene, column, "Row", caption, row);
  return WindowParts::RoundButton(scene, o, name, glyph, {0, 0}, ColumnButtonSize);
}

// The delete switch: the column's blue button, with a red face over it while it is on.
eng::ui::Toggle& DeleteToggle(eng::Scene& scene, SceneObject& column, int row) {
  SceneObject& r = ColumnRow(scene, column, "Row", Locale::Get("ed_delete"), row);
  SceneObject& o = Box(scene, r, "DeleteToggle", Centre, {0, 0}, glm::vec2(ColumnButtonSize));
  auto& face = o.AddComponent<eng::ui::Image>();
  face.SetSprite(WindowParts::Sprite("btn_round"));
  WindowParts::Icon(scene, o, "Glyph", "icon_eraser", {0, ColumnButtonSize * 0.04f},
                    glm::vec2(ColumnButtonSize * 0.56f));
  SceneObject& on = Box(scene, o, "On", Centre, {0, 0}, glm::vec2(ColumnButtonSize * 1.08f));
  eng::ui::Image& red = Picture(on, "tk_delete");
  auto& toggle = o.AddComponent<eng::ui::Toggle>();
  toggle.targetGraphic = &face;
  toggle.graphic = &red;
  toggle.SetIsOnWithoutNotify(false);
  toggle.onValueChanged += [](bool) { UiClick::Play(); };
  return toggle;
}

void BuildColumn(eng::Scene& scene, SceneObject& canvas, EditorWidgets& w) {
  SceneObject& column =
      Box(scene, canvas, "EditColumn", TopLeft, {10, -ColumnTop}, {ColumnWidth, 1000}, {0, 1});
  w.undo = &ColumnButton(scene, column, "UndoButton", "undo", Locale::Get("ed_undo"), 0);
  w.redo = &ColumnButton(scene, column, "RedoButton", "redo", Locale::Get("ed_redo"), 1);
  w.deleteMode = &DeleteToggle(scene, column, 2);
  w.copy = &ColumnButton(scene, column, "CopyButton", "copy", Locale::Get("ed_copy"), 3);
  w.paste = &ColumnButton(scene, column, "PasteButton", "paste", Locale::Get("ed_paste"), 4);
  w.clear = &ColumnButton(scene, column, "ClearButton", "trash", Locale::Get("ed_clear"), 5);
}

void BuildBottom(eng::Scene& scene, SceneObject& canvas, EditorWidgets& w) {
  w.kitHud = &Band(scene, canvas, "ToolKitHUD", false, StripHeight, KitHeight);
  w.kitHud->GetComponent<eng::ui::Image>()->color = {0.10f, 0.13f, 0.24f, 0.80f};
  SceneObject& tab =
      Box(scene, canvas, "ItemNameTab", Bottom, {0, StripHeight + KitHeight}, {460, 64}, {0.5f, 0});
  Picture(tab, "bar_frame", HudParts::White, true);
  w.itemName = &WindowParts::OutlinedLabel(scene, tab, "ItemName", "", {0, 0}, {430, 56}, 34,
                                           WindowParts::Gold);
  w.strip = &Band(scene, canvas, "ToolStrip", false, 0, StripHeight);
}

void BuildTouch(eng::Scene& scene, SceneObject& canvas, EditorWidgets& w) {
  SceneObject& touch = Stretched(scene, canvas, "TouchArea");
  touch.AddComponent<eng::ui::Image>().color = {0, 0, 0, 0};
  touch.AddComponent<eng::ui::EventTrigger>();
  w.touchArea = &touch;
  // The wheel moves the view only over the road, not over the bars.
  SceneObject& wheel = scene.CreateObject("WheelArea", &touch);
  auto& rt = wheel.AddComponent<RectTransform>();
  rt.Stretch();
  float bottom = StripHeight + KitHeight;
  rt.sizeDelta = {0, -(TopBarHeight + bottom)};
  rt.anchoredPosition = {0, (bottom - TopBarHeight) * 0.5f};
  w.wheelArea = &wheel;
}

EditorWidgets BuildCanvas(eng::Scene& scene) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<eng::ui::Canvas>();
  canvas.AddComponent<RectTransform>().Stretch();
  EditorWidgets w;
  // Drawn in this order: the touch area under everything, the dialog over everything.
  BuildTouch(scene, canvas, w);
  BuildTopBar(scene, canvas, w);
  BuildRoutePill(scene, canvas, w);
  BuildColumn(scene, canvas, w);
  BuildBottom(scene, canvas, w);
  eng::Templates::Instantiate(EditorTemplates::Confirm, scene, &canvas);
  return w;
}

// ---- the services ----

// The whole-numbered road place under a screen point, where the view's ray meets the road.
std::optional<glm::vec3> RoadPlaceAt(const eng::Camera& cam, glm::vec2 screenPoint) {
  eng::Ray ray = cam.ScreenPointToRay(screenPoint, eng::Engine::Current().screen());
  if (ray.direction.y > -1e-4f) return std::nullopt;
  glm::vec3 p = ray.GetPoint(-ray.origin.y / ray.direction.y);
  return glm::vec3(std::round(p.x), 0, std::round(p.z));
}

void Wire(EdCursor& cursor, const eng::Camera& cam, const EditorWidgets& w) {
  auto* trigger = w.touchArea->GetComponent<eng::ui::EventTrigger>();
  EdCursor* c = &cursor;
  trigger->onDrag += [c](const eng::ui::PointerEventData& e) { c->OnDragDelegate(e); };
  // A tap takes the cursor to the cell under the finger (and the view after it), so a kit in
  // draw mode or delete mode acts there: a phone's way to point at a cell.
  const eng::Camera* view = &cam;
  trigger->onPointerClick += [c, view](const eng::ui::PointerEventData& e) {
    if (std::optional<glm::vec3> at = RoadPlaceAt(*view, e.position)) c->SetPos(*at);
  };
  cursor.wheelArea = w.wheelArea->GetComponent<RectTransform>();
  if (auto* look = cursor.sceneObject().GetComponent<EdCursorLook>())
    look->deleteToggle = w.deleteMode;
}

// The core, made last: it finds the other parts when it starts.
void BuildCore(eng::Scene& scene, const EditorWidgets& w) {
  auto& core = scene.CreateObject("EdCore").AddComponent<EdCore>();
  if (SceneObject* finish = eng::Templates::Instantiate(EditorTemplates::Finish, scene))
    finish->AddComponent<EdFinishMarker>().core = &core;
  core.textItemName = w.itemName;
  core.toolKitHUD = w.kitHud;
  core.textCurStage = w.slot;
  core.textCurStageSID = w.sid;
  core.stageTime = w.time;
  core.undoButton = w.undo;
  core.redoButton = w.redo;
  core.deleteToggle = w.deleteMode;
  EdCore* c = &core;
  w.menu->onClick += [c] { c->CMD_MainMenu(); };
  w.prev->onClick += [c] { c->CMD_StagePrev(); };
  w.next->onClick += [c] { c->CMD_StageNext(); };
  w.save->onClick += [c] { c->CMD_SaveStage(); };
  w.undo->onClick += [c] { c->CMD_Undo(); };
  w.redo->onClick += [c] { c->CMD_Redo(); };
  w.copy->onClick += [c] { c->CMD_CopySection(); };
  w.paste->onClick += [c] { c->CMD_PasteSection(); };
  w.clear->onClick += [c] { c->CMD_ClearSection(); };
  w.deleteMode->onValueChanged += [c](bool on) { c->CMD_ToggleDelMode(on); };
}

}  // namespace

void BuildEditorScene(eng::Scene& scene) {
  ConfDB::LoadConfigsAndSave();
  SoundTemplates::Register();
  // The sound table, for the buttons' click.
  SoundManager::Init();
  World world = BuildWorld(scene);
  EditorWidgets w = BuildCanvas(scene);
  Wire(world.cursor, world.camera, w);
  EditorKitTemplates::BuildToolStrip(scene, *w.strip);
  scene.CreateObject("EdTkFactory").AddComponent<EdTkFactory>();

  auto& route = scene.CreateObject("EdRouteCheck").AddComponent<EdRouteCheck>();
  route.statusText = w.route;
  if (SceneObject* marker = eng::Templates::Instantiate(EditorTemplates::RouteBlock, scene)) {
    marker->SetActive(false);
    route.blockMarker = marker;
  }
  BuildCore(scene, w);
}
