/*
 * Builds the main menu and the settings window as trees of buttons, icons and texts, and registers
 * both builders by name. Each builder puts the window's component on the root and then stores a
 * pointer to each control in the component's fields, which is how the window reaches them; no
 * click is handled here. Captions are looked up through Locale while a window is being built.
 */
#include "src/scenes/menu_window_templates.h"

#include <string>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/intro_animation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/config/locale.h"
#include "src/scenes/window_parts.h"
#include "src/ui/win_props_menu.h"
#include "src/ui/win_start_scene.h"

namespace MenuWindowTemplates {
namespace {

using eng::SceneObject;
using namespace WindowParts;

constexpr float CornerButton = 150;
// The menu's lower row places its buttons 220 apart, which leaves 50 between them at this size.
constexpr float RowButton = 170;
constexpr eng::Color Muted{0.45f, 0.50f, 0.62f, 1};
constexpr eng::Color Faint{1, 1, 1, 0.75f};

// An object pinned to an anchor of its parent (0..1 on each axis), with nothing drawn.
SceneObject& Group(eng::Scene& scene, SceneObject& parent, const char* name, glm::vec2 anchor,
                   glm::vec2 pos, glm::vec2 size) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<eng::ui::RectTransform>().Place(anchor, pos, size);
  return o;
}

// Makes the object grow from half its size after the delay. The title starts at 0.05 s and the
// foot at 0.15 s, so they arrive one after the other, the last at 0.45 s.
void PopIn(SceneObject& o, float delay) {
  auto& pop = o.AddComponent<eng::ui::IntroAnimation>();
  pop.delay = delay;
  pop.duration = 0.3f;
  pop.fromScale = {0.5f, 0.5f, 1.0f};
}

// A round button with a caption under it.
eng::ui::Button& CaptionedButton(eng::Scene& scene, SceneObject& parent, const char* name,
                                 const std::string& glyph, const std::string& caption,
                                 glm::vec2 pos) {
  eng::ui::Button& b = RoundButton(scene, parent, name, glyph, pos, RowButton);
  // The caption hangs on the parent, beside the button and not under it, so hiding the button
  // alone leaves its caption standing. With half sizes of 85 and 35, the offset of 135 leaves a
  // gap of 15.
  OutlinedLabel(scene, parent, "Caption", caption, pos - glm::vec2{0, 135}, {250, 70}, 40, White);
  return b;
}

SceneObject& BuildMainMenu(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = Root(scene, parent, MainMenu);
  auto& win = root.AddComponent<Win_StartScene>();

  // The top corners: log out and the settings.
  SceneObject& top = Group(scene, root, "Top", {0.5f, 1}, {0, -130}, {1080, 200});
  // At 420 from the middle and 150 wide, both corner buttons end 45 short of the group's edge at
  // 540.
  win.__logout = &RoundButton(scene, top, "LogoutButton", "arrow_left", {-420, 0}, CornerButton);
  win.btnPropsMenu = &RoundButton(scene, top, "PropsButton", "settings", {420, 0}, CornerButton);
  // Nothing behind it; kept for the template's field.
  eng::ui::Button& login = RoundButton(scene, top, "LoginButton", "play", {0, 0}, CornerButton);
  login.sceneObject().SetActive(false);
  win.__login = &login;

  SceneObject& title = Group(scene, root, "TitleBox", {0.5f, 1}, {0, -420}, {1000, 400});
  PopIn(title, 0.05f);
  eng::ui::Text& name = OutlinedLabel(scene, title, "Title", Locale::Get("game_title"), {0, 60},
                                      {1000, 220}, 104, Gold);
  // Scales the rim the label was built with, so the large title stays in proportion if that
  // default changes.
  name.outlineWidth *= 1.6f;
  // Keeps the name on one line even where it is wider than its box.
  name.wrap = false;
  win.helloMSG = &OutlinedLabel(scene, title, "Hello", Locale::Get("menu_hello"), {0, -100},
                                {960, 110}, 56, White);

  // The play stack at the foot of the screen, under the robot.
  SceneObject& foot = Group(scene, root, "Foot", {0.5f, 0}, {0, 480}, {1080, 960});
  PopIn(foot, 0.15f);
  // Built empty; the window holds the text through this field.
  win.currLevel = &OutlinedLabel(scene, foot, "CurrLevel", "", {0, 200}, {800, 110}, 84, White);
  win.tap2Play =
      &TextButton(scene, foot, "PlayButton", Locale::Get("play"), {0, 30}, {700, 220}, "play");
  const float rowY = -200;
  win.levelSelect =
      &CaptionedButton(scene, foot, "StagesButton", "menu", Locale::Get("stages"), {-330, rowY});
  win.editorSelect = &CaptionedButton(scene, foot, "EditorButton", "editor",
                                      Locale::Get("editor_short"), {-110, rowY});
  win.rateUs = &RoundButton(scene, foot, "RateButton", "play", {110, rowY}, RowButton);
  // The rate button shows a star instead of a glyph.
  if (SceneObject* glyph = win.rateUs->sceneObject().FindChild("Glyph")) glyph->SetActive(false);
  Icon(scene, win.rateUs->sceneObject(), "Star", "star", {0, 6}, {110, 110});
  // The rate button is not made by CaptionedButton, so its caption is placed by hand; offset, size
  // and font have to match that helper or the row looks uneven.
  OutlinedLabel(scene, foot, "Caption", Locale::Get("rate_us"), {110, rowY - 135}, {250, 70}, 40,
                White);
  win.rewardVideoButton =
      &CaptionedButton(scene, foot, "VideoButton", "play", Locale::Get("free_video"), {330, rowY});

  win.guid_ver_info = &Label(scene, root, "VersionLine", "", {0, 0}, {1000, 60}, 32, Faint);
  // Label takes no anchor, so the line is placed a second time, now from the middle of the
  // screen's lower edge. This relies on the label's object having a RectTransform.
  win.guid_ver_info->sceneObject().GetComponent<eng::ui::RectTransform>()->Place({0.5f, 0}, {0, 50},
                                                                                 {1000, 60});
  return root;
}

// A settings row: the setting's name on the left, its switch on the right.
eng::ui::Button& SettingRow(eng::Scene& scene, SceneObject& panel, const char* name,
                            const std::string& label, const std::string& glyph, float y) {
  // The label spans -360 to 100 and the switch starts at 175, so a long name has 460 units before
  // it runs out of its box. Only the switch is returned.
  eng::ui::Text& t = Label(scene, panel, "RowLabel", label, {-130, y}, {460, 120}, 58, Ink);
  t.alignH = eng::TextAlignH::Left;
  return RoundButton(scene, panel, name, glyph, {260, y}, RowButton);
}

// A red badge on a switch's corner that marks it off.
SceneObject& OffMark(eng::Scene& scene, eng::ui::Button& button) {
  // Sits at the button's lower right. It is built visible and returned so that the window can keep
  // it and show or hide it.
  SceneObject& mark =
      Icon(scene, button.sceneObject(), "OffMark", "ball_white", {55, -55}, {84, 84}, Red);
  Icon(scene, mark, "Glyph", "icon_close", {0, 3}, {46, 46});
  return mark;
}

SceneObject& BuildPropsMenu(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = Root(scene, parent, PropsMenu);
  auto& win = root.AddComponent<Win_PropsMenu>();
  // Goes in before the panel, so that it lies beneath it.
  Dim(scene, root, 0.55f);
  SceneObject& panel = Panel(scene, root, {0, 0}, {880, 1260});
  Ribbon(scene, panel, Sky, Locale::Get("settings"));
  win.btnCloseProps = &RoundButton(scene, panel, "CloseButton", "close", {400, 620}, 130);

  // The control row: the icon and name of the scheme in use.
  eng::ui::Button& control =
      SettingRow(scene, panel, "ControlSwitch", Locale::Get("control"), "play", 350);
  win.btnControlSwitch = &control;
  // Makes room for the scheme icons below, which take the glyph's place.
  if (SceneObject* glyph = control.sceneObject().FindChild("Glyph")) glyph->SetActive(false);
  // Both scheme groups cover the same square of the button and are built active, so they overlap
  // until one is hidden. Icon and name share a group, so switching it changes both together.
  SceneObject& oneTap =
      Group(scene, control.sceneObject(), "OneTap", {0.5f, 0.5f}, {0, 0}, {RowButton, RowButton});
  Icon(scene, oneTap, "Hand", "hand", {0, 4}, {100, 100});
  // Placed from the button's centre: 260 - 390 = -130 across and 350 - 75 = 275 up in the panel,
  // which is right under the row's own label and in line with it.
  Label(scene, oneTap, "Name", Locale::Get("control_one_tap"), {-390, -75}, {460, 60}, 38, Muted)
      .alignH = eng::TextAlignH::Left;
  SceneObject& sideTap =
      Group(scene, control.sceneObject(), "SideTap", {0.5f, 0.5f}, {0, 0}, {RowButton, RowButton});
  Icon(scene, sideTap, "Left", "icon_arrow_left", {-30, 4}, {70, 70});
  Icon(scene, sideTap, "Right", "icon_arrow_right", {30, 4}, {70, 70});
  Label(scene, sideTap, "Name", Locale::Get("control_side_tap"), {-390, -75}, {460, 60}, 38, Muted)
      .alignH = eng::TextAlignH::Left;
  win.oneTapControl = &oneTap;
  win.sideTapControl = &sideTap;

  eng::ui::Button& sound =
      SettingRow(scene, panel, "SoundSwitch", Locale::Get("sound"), "sound_on", 130);
  win.btnSoundSwitch = &sound;
  // The mark is a child of its switch, so it moves and hides along with it.
  win.lockSound = &OffMark(scene, sound);
  eng::ui::Button& vibro =
      SettingRow(scene, panel, "VibroSwitch", Locale::Get("vibration"), "vibration_on", -90);
  win.btnVibroSwitch = &vibro;
  win.lockVibro = &OffMark(scene, vibro);

  // The rows above are 220 apart, from 350 down to -90; this button continues that step at -310.
  win.btnStageSelectorWin = &TextButton(scene, panel, "StagesButton", Locale::Get("stages"),
                                        {0, -310}, {640, 180}, "menu");
  win.btnRunEditor = &TextButton(scene, panel, "EditorButton", Locale::Get("editor"), {0, -510},
                                 {640, 180}, "editor");
  return root;
}

}  // namespace

void Register() {
  // Each name is checked by itself, so a repeated call does nothing and one window already
  // registered does not keep the other out.
  if (!eng::Templates::Has(MainMenu)) eng::Templates::Register(MainMenu, BuildMainMenu);
  if (!eng::Templates::Has(PropsMenu)) eng::Templates::Register(PropsMenu, BuildPropsMenu);
}

}  // namespace MenuWindowTemplates
