/*
 * Builds the stage selection window and the plate that stands for one stage in its grid. The two
 * builders meet only through the registry: the window gives its component the plate's template
 * name, and Register makes both names known. Inside the window the parts nest as panel, frame,
 * clipping view and grid, and the scroll view moves the grid within the fixed view. The
 * component's Create call closes the build, after its fields are filled.
 */
#include "src/scenes/select_stage_templates.h"

#include <utility>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "src/config/locale.h"
#include "src/scenes/window_parts.h"
#include "src/ui/wdg_stage_plate.h"
#include "src/ui/win_select_stage.h"

namespace SelectStageTemplates {
namespace {

using eng::SceneObject;
using eng::ui::RectTransform;
using namespace WindowParts;

constexpr float VeilOpacity = 0.5f;
constexpr glm::vec2 PanelSize{980, 1660};
// This band and FooterRoom are subtracted from the panel's height to size the grid's frame, so
// changing either one resizes the frame and shifts it.
constexpr float TitleRoom = 230;   // the ribbon's band at the panel's top
constexpr float FooterRoom = 250;  // the back button's band at its foot
constexpr float Inset = 30;        // the grid's frame inside the panel's sides
constexpr float FrameRim = 12;     // the clip inside the frame's edge
// Used for both the plate's own size and the grid's cell, which keeps the two equal.
constexpr glm::vec2 PlateSize{280, 330};
constexpr glm::vec2 PlateGap{24, 28};
constexpr eng::Color PlateTint{0.86f, 0.93f, 1.0f, 1};
constexpr eng::Color FrameTint{0.80f, 0.86f, 0.95f, 1};

// Makes one plate with "0" in its number, coin and run texts; the real values arrive through the
// pointers stored in Wdg_StagePlate.
SceneObject& BuildPlate(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = scene.CreateObject("StagePlate", parent);
  root.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, PlateSize);
  auto& face = root.AddComponent<eng::ui::Image>();
  face.SetSprite(Sprite("panel"));
  face.type = eng::ui::ImageType::Sliced;
  face.color = PlateTint;
  WithClick(root.AddComponent<eng::ui::Button>());
  auto& plate = root.AddComponent<Wdg_StagePlate>();

  SceneObject& border =
      Icon(scene, root, "SelectBorder", "frame_select", {0, 0}, PlateSize + glm::vec2(28, 28));
  // The border must fill its whole 308 by 358 box, 14 beyond the plate on every side, so the
  // aspect lock is off; slicing keeps its corners from being stretched.
  border.GetComponent<eng::ui::Image>()->preserveAspect = false;
  border.GetComponent<eng::ui::Image>()->type = eng::ui::ImageType::Sliced;
  plate.selectBorder = &border;
  plate.mapNumber = &Label(scene, root, "MapNumber", "0", {0, 70}, {260, 130}, 110, Ink);

  // Three empty stars, each with a full one over it that the score shows.
  const glm::vec2 starAt[] = {{-78, -38}, {0, -28}, {78, -38}};
  for (const glm::vec2& at : starAt) {
    SceneObject& slot = Icon(scene, root, "StarSlot", "star_empty", at, {76, 76});
    // The full star is a child of its slot, centred and of equal size, so it covers the empty one
    // exactly and hiding it reveals the slot. The list runs left to right.
    plate.starList.push_back(&Icon(scene, slot, "Star", "star", {0, 0}, {76, 76}));
  }

  Icon(scene, root, "Coin", "coin", {-100, -118}, {54, 54});
  eng::ui::Text& coins = Label(scene, root, "CoinText", "0", {-20, -118}, {100, 60}, 44, Ink);
  coins.alignH = eng::TextAlignH::Left;
  plate.coinText = &coins;
  Icon(scene, root, "Runs", "icon_play", {38, -118}, {46, 46}, Sky);
  eng::ui::Text& runs = Label(scene, root, "RunCountText", "0", {110, -118}, {90, 60}, 44, Ink);
  runs.alignH = eng::TextAlignH::Left;
  plate.runCountText = &runs;
  return root;
}

SceneObject& BuildWindow(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = Root(scene, parent, Window);
  Dim(scene, root, VeilOpacity);
  SceneObject& panel = Panel(scene, root, {0, -40}, PanelSize);
  Ribbon(scene, panel, Sky, Locale::Get("select_stage"));

  // The grid's frame: a sunken band; the plates scroll and are clipped a little inside its
  // rim, so a cut plate never overlaps the rounded corners.
  SceneObject& frame = scene.CreateObject("GridFrame", &panel);
  auto& frameRect = frame.AddComponent<RectTransform>();
  frameRect.Stretch();
  // With stretched anchors this is a difference from the panel's size: 980 - 60 gives a width of
  // 920, and 1660 - 480 a height of 1180.
  frameRect.sizeDelta = {-2 * Inset, -(TitleRoom + FooterRoom)};
  // The footer band is 20 taller than the title band, so the frame's centre moves up by half of
  // that, 10, and its edges meet both bands.
  frameRect.anchoredPosition = {0, (FooterRoom - TitleRoom) * 0.5f};
  auto& well = frame.AddComponent<eng::ui::Image>();
  well.SetSprite(Sprite("panel"));
  well.type = eng::ui::ImageType::Sliced;
  well.color = FrameTint;
  SceneObject& view = ClipView(scene, frame, "GridView", FrameRim);
  SceneObject& grid = scene.CreateObject("GridPlateContainer", &view);
  auto& gridRect = grid.AddComponent<RectTransform>();
  // Anchored across the view's top edge with a top pivot, the grid takes the view's width and its
  // rows extend downward, so scrolling starts at the first row.
  gridRect.anchorMin = {0, 1};
  gridRect.anchorMax = {1, 1};
  gridRect.pivot = {0.5f, 1};
  gridRect.sizeDelta = {0, 0};
  auto& layout = grid.AddComponent<eng::ui::GridLayout>();
  layout.columns = 3;
  layout.cellSize = PlateSize;
  layout.spacing = PlateGap;
  layout.padding = 22;
  view.AddComponent<eng::ui::ScrollView>().content = &grid;

  auto& win = root.AddComponent<Win_SelectStage>();
  win.gridPlateContainer = &grid;
  win.plateTemplate = Plate;
  // The y comes to -830 + 125 + 10 = -695, just above the footer band's middle; at 170 high the
  // button ends 30 below the frame.
  win.backButton =
      &TextButton(scene, panel, "BackButton", Locale::Get("back"),
                  {0, -PanelSize.y * 0.5f + FooterRoom * 0.5f + 10}, {520, 170}, "arrow_left");
  // Called only after the container, the plate's name and the back button are set, so that it
  // finds them in place.
  win.Create();
  return root;
}

}  // namespace

void Register() {
  const std::pair<const char*, eng::Templates::Builder> all[] = {{Window, BuildWindow},
                                                                 {Plate, BuildPlate}};
  for (const auto& [name, build] : all)
    if (!eng::Templates::Has(name)) eng::Templates::Register(name, build);
}

}  // namespace SelectStageTemplates
