#pragma once
// A small editor scene in a headless engine: camera, cursor, walls, the item factory (plain
// live items), a tool panel that records picks, the real tool kit factory with the kits'
// templates, a confirm dialog that records its question, and EdCore with its widgets. The
// round, the menu and the editor itself are empty scenes that count their loads.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/render/camera.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/core/scene_loader.h"
#include "src/editor/ed_camera.h"
#include "src/editor/ed_core.h"
#include "src/editor/ed_cursor.h"
#include "src/editor/ed_section_gen.h"
#include "src/editor/ed_tk_factory.h"
#include "src/editor/i_ed_confirm.h"
#include "src/editor/i_ed_route_check.h"
#include "src/editor/i_tool_panel.h"
#include "src/scenes/editor_kit_templates.h"
#include "src/stage/stage_user_manager.h"
#include "stage/stage_fixture.h"
#include "support/game_state.h"
#include "support/temp_dir.h"

// Puts the plain FakeFactory behind a component so that it can live in the scene. The pointer must
// be set before the first Create, which uses it unchecked.
class FactoryComponent : public eng::Component, public IItemFactory {
public:
  FakeFactory* factory = nullptr;
  IMapItem* Create(const ItemInfo& info) override { return factory->Create(info); }
};

class FakeToolPanel : public eng::Component, public IToolPanel {
public:
  eng::Multicast<const ItemInfo&> change;
  std::vector<int> picked;
  eng::Multicast<const ItemInfo&>& changeToolKit() override { return change; }
  int ToolCount() const override { return 9; }
  void SelectTool(int index) override { picked.push_back(index); }
};

class FakeConfirm : public eng::Component, public IEdConfirm {
public:
  std::vector<std::string> asked;
  std::function<void()> yes, no;
  // A new question replaces the callbacks of the previous one, while the list of asked texts keeps
  // both.
  void Ask(const std::string& q, std::function<void()> onYes, std::function<void()> onNo) override {
    asked.push_back(q);
    yes = std::move(onYes);
    no = std::move(onNo);
  }
  // A question counts as open while its yes callback is set, so asking with an empty one would
  // look closed.
  bool IsOpen() const override { return bool(yes); }
  void Answer(bool y) {
    // The chosen callback is taken out and both are cleared before it runs. It therefore sees the
    // dialog closed and may ask a new question without having it wiped. Call this only while a
    // question is open, because running an empty function throws.
    auto run = y ? yes : no;
    yes = no = nullptr;
    run();
  }
};

class FakeRouteCheck : public eng::Component, public IEdRouteCheck {
public:
  Stage* watched = nullptr;
  int changes = 0;
  void Watch(Stage& stage) override { watched = &stage; }
  void LevelChanged() override { ++changes; }
};

class EditorCoreTest : public EngineTest {
protected:
  EditorCoreTest() {
    UseTestCatalogue();
    ConfDB::isConfigsLoaded = true;
    ConfDB::bot.BaseSpeed = 10;
    Locale::data =
        eng::Json::parse(R"({"ed_leave_q": {"en": "Leave?"}, "ed_restore_q": {"en": "Restore?"}})");
    EditorKitTemplates::Register();
    eng::Templates::Register("ed_wall",
                             [](eng::Scene& s, eng::SceneObject* p) -> eng::SceneObject& {
                               return s.CreateObject("wall", p);
                             });
    auto& scenes = engine().scenes();
    // The name is copied into each builder because the builder runs later, when that scene is
    // loaded. Booting the empty scene below adds nothing to these counts.
    for (const char* name : {SceneNames::Game, SceneNames::Start, SceneNames::Editor})
      scenes.Register(name, [this, n = std::string(name)](eng::Scene&) { ++loads[n]; });
    BootEmpty();
  }
  ~EditorCoreTest() override {
    // The restore text is static, so a value left by one test would otherwise greet the next
    // editor.
    EdCore::restoreOnOpen.clear();
    testsupport::ResetGameStatics();
  }

  // Builds the scene and runs its first frames (EdCore starts, the cursor's first
  // announcement reaches it).
  void Open(bool withConfirm = true) {
    eng::Scene& s = scene();
    // The factory needs a live scene, which is why it is held as an optional and built here
    // instead of with the fixture.
    factory.emplace(s);
    auto& camObj = s.CreateObject("camera");
    camObj.AddComponent<eng::Camera>().orthographicSize = 10;
    camObj.AddComponent<EdCamera>();
    cursor = &s.CreateObject("cursor").AddComponent<EdCursor>();
    walls = &s.CreateObject("walls").AddComponent<EdSectionGen>();
    s.CreateObject("items").AddComponent<FactoryComponent>().factory = &*factory;
    panel = &s.CreateObject("tools").AddComponent<FakeToolPanel>();
    s.CreateObject("kits").AddComponent<EdTkFactory>();
    route = &s.CreateObject("route").AddComponent<FakeRouteCheck>();
    if (withConfirm) confirm = &s.CreateObject("confirm").AddComponent<FakeConfirm>();
    auto& ui = s.CreateObject("ui");
    auto text = [&](const char* name) {
      return &s.CreateObject(name, &ui).AddComponent<eng::ui::Text>();
    };
    hud = &s.CreateObject("kitHUD", &ui);
    // The widgets are assigned before the frame below runs, since EdCore starts in that frame.
    core = &s.CreateObject("core").AddComponent<EdCore>();
    core->textItemName = text("itemName");
    core->textCurStage = text("slot");
    core->textCurStageSID = text("sid");
    core->stageTime = text("time");
    core->toolKitHUD = hud;
    core->undoButton = &s.CreateObject("undo", &ui).AddComponent<eng::ui::Button>();
    core->redoButton = &s.CreateObject("redo", &ui).AddComponent<eng::ui::Button>();
    core->deleteToggle = &s.CreateObject("delete", &ui).AddComponent<eng::ui::Toggle>();
    Frames(1);
  }
  // Valid only after Open, when EdCore exists and has a current stage.
  Stage& stage() { return *core->currStage; }
  std::string Time() { return core->stageTime->text; }
  // All keys go down together in one frame and up in the next, so a chord such as a modifier with
  // a letter works. A tap costs two frames, and the keys are copied because the input is injected
  // later.
  void KeyTap(std::vector<std::string> keys) {
    engine().InjectInput([keys](eng::Input& in) {
      for (const auto& k : keys) in.KeyDown(k);
    });
    Frames(1);
    engine().InjectInput([keys](eng::Input& in) {
      for (const auto& k : keys) in.KeyUp(k);
    });
    Frames(1);
  }
  // The level file of a slot in the data folder.
  void WriteLevel(const std::string& name, const std::string& text) {
    folders.data.Write(name, text);
  }

  testsupport::ScopedFolders folders;
  testsupport::ScopedServerSettings server{nullptr};
  std::optional<FakeFactory> factory;
  std::map<std::string, int> loads;
  // The scene owns the objects behind these pointers. They are null until Open, confirm stays null
  // when Open is told to leave it out, and none may be used after the scene is replaced.
  EdCursor* cursor = nullptr;
  EdSectionGen* walls = nullptr;
  FakeToolPanel* panel = nullptr;
  FakeConfirm* confirm = nullptr;
  FakeRouteCheck* route = nullptr;
  eng::SceneObject* hud = nullptr;
  EdCore* core = nullptr;
};
