#pragma once
// The editor's kits in an empty scene: a small catalogue of every kit kind, the game's item
// templates behind a real item factory, a stage whose first sections are live, the kit
// templates, a canvas the kit panels are attached to, and taps through the UI event system.
#include <memory>
#include <string>

#include "engine/object/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/ui_system.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/core/g.h"
#include "src/editor/ed_tk_factory.h"
#include "src/scenes/editor_kit_templates.h"
#include "src/scenes/item_templates.h"
#include "src/stage/item_factory.h"
#include "src/stage/stage.h"
#include "stage/stage_fixture.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"
#include "support/shipped_package.h"
#include "ui/ui_tap.h"

class KitTest : public EngineTest {
protected:
  KitTest() {
    BootEmpty();
    eng::ui::Install(engine());
    // The atlases of the shipped folder, whatever an earlier test left cached.
    eng::ClearSpriteAtlasCache();
    Locale::data = eng::ParseJson(testsupport::ReadShipped(Locale::FileName));
    G::isEditMode = true;
    G::isRoundStarted = false;
    ConfDB::item.clear();
    ConfDB::item.Add("coin", CatalogueEntry("coin", "COIN", "COIN", "simp"));
    ConfDB::item.Add("hmover", CatalogueEntry("hmover", "SPIKE_STICK", "BLOCK", "hor_mover"));
    ConfDB::item.Add("lazer", CatalogueEntry("lazer", "LAZER_RED", "BLOCK", "lazer_2p"));
    ConfDB::item.Add("walk_ball", CatalogueEntry("walk_ball", "WALK_BALL_A", "BLOCK", "walk_ball"));
    ConfDB::item.Add("odd", CatalogueEntry("odd", "COIN", "COIN", "teleporter"));

    auto& factory = scene().CreateObject("ItemFactory").AddComponent<ItemFactory>();
    ItemTemplates::SetupFactory(factory);
    stage.SetItemFactory(&factory);
    stage.SetViewPoint({0, 0, 0});
    EditorKitTemplates::Register();
    tkFactory = &scene().CreateObject("TkFactory").AddComponent<EdTkFactory>();
    canvas = &scene().CreateObject("Canvas");
    canvas->AddComponent<eng::ui::Canvas>();
    canvas->AddComponent<eng::ui::RectTransform>().Stretch();
  }
  ~KitTest() override {
    kit.reset();
    testsupport::ResetGameStatics();
    eng::ClearSpriteAtlasCache();
  }

  // The kit of a catalogue id, its panel shown on the canvas and started (buttons bound).
  IEdToolKit& Open(const std::string& id) {
    kit = tkFactory->Create(id, stage);
    EXPECT_NE(kit, nullptr) << id;
    if (eng::SceneObject* panel = kit ? kit->GetVControl() : nullptr)
      panel->transform().SetParent(&canvas->transform());
    Frames(1);
    return *kit;
  }
  // Taps a button of the open kit's panel by its object's name.
  void Tap(const std::string& button) {
    eng::SceneObject* panel = kit ? kit->GetVControl() : nullptr;
    eng::SceneObject* target = panel ? panel->FindChild(button) : nullptr;
    ASSERT_NE(target, nullptr) << button;
    uitest::Tap(engine(), *target);
  }
  void Tap(const std::string& button, int times) {
    for (int i = 0; i < times; ++i) Tap(button);
  }
  // The data arrays of an id as the level file has them.
  eng::Json Placed(const std::string& id) const {
    eng::Json level = stage.Export();
    if (!level.contains("objects") || !level["objects"].contains(id)) return eng::Json::array();
    return level["objects"][id];
  }

  testsupport::ShippedFolders folders;  // the atlas and the texts
  Stage stage;
  EdTkFactory* tkFactory = nullptr;
  eng::SceneObject* canvas = nullptr;
  std::unique_ptr<IEdToolKit> kit;
};
