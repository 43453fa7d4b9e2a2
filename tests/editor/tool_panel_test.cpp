// The tool strip built by the kit templates on a canvas: a plate per kind not under
// construction in catalogue order, the first picked once the scene runs, a tap framing only
// the plate tapped, the atlas icons, and a row long enough to scroll without plates overlapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/kit_fixture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "src/editor/ed_tool_panel.h"
#include "src/editor/wdg_tool_plate.h"

namespace {

// Each test fills the catalogue with UseKinds, then calls Build, then reads the plates by index.
// The strip is made from the catalogue as it stands at that moment, so the order of the two calls
// matters.
class ToolPanel : public KitTest {
protected:
  // The shown name is derived from the id, so a test can tell from the text alone which kind a
  // plate stands for: id K2 gives "Name K2". A nonzero underConstruct marks a kind that should get
  // no plate.
  ItemInfo Kind(const std::string& id, const std::string& ico, int underConstruct = 0) {
    ItemInfo i = CatalogueEntry(id, "COIN", "COIN", "simp", underConstruct);
    i.edname = "Name " + id;
    i.ico = ico;
    return i;
  }
  // ConfDB::item is shared by the whole process, so it is emptied first; otherwise the fixture's
  // own entries would add plates and shift every index. The order of the vector becomes the order
  // of the plates.
  void UseKinds(const std::vector<ItemInfo>& kinds) {
    ConfDB::item.clear();
    for (const ItemInfo& k : kinds) ConfDB::item.Add(k.id, k);
  }
  // The strip at the canvas's foot, started, the first kind picked.
  EdToolPanel& Build() {
    auto& strip = scene().CreateObject("ToolStrip", canvas);
    strip.AddComponent<eng::ui::RectTransform>().Place({0.5f, 0}, {0, 105}, {1080, 210});
    EdToolPanel& p = EditorKitTemplates::BuildToolStrip(scene(), strip);
    // The listener goes on before any frame runs, because the opening pick is made when the scene
    // starts. Attached after Frames(2), it would miss that pick and every expected list would be
    // one entry short.
    p.changeToolKit() += [this](const ItemInfo& info) { picked.push_back(info.id); };
    Frames(2);
    return p;
  }
  // One flag per plate in index order, so a single comparison shows both that the right plate is
  // framed and that no other one is.
  std::vector<bool> Framed(const EdToolPanel& p) {
    std::vector<bool> out;
    for (int i = 0; i < p.ToolCount(); ++i) out.push_back(p.Plate(i)->IsSelected());
    return out;
  }
  eng::ui::Rect ScreenRect(const Wdg_ToolPlate& plate) {
    return plate.sceneObject().GetComponent<eng::ui::RectTransform>()->WorldRect();
  }

  // Ids in the order they were reported. After Build it already holds the opening pick, so
  // expected lists start with the first shown kind.
  std::vector<std::string> picked;
};

TEST_F(ToolPanel, KindsUnderConstructionGetNoPlateAndTheFirstShownOpensPicked) {
  UseKinds({Kind("K1", "ui_atlas#tk_coin", 1), Kind("K2", "ui_atlas#tk_laser"),
            Kind("K3", "ui_atlas#tk_jewel")});
  EdToolPanel& panel = Build();
  // Indices count plates, not catalogue entries: K1 is left out, so plate 0 is K2 and plate 1 is
  // K3.
  ASSERT_EQ(panel.ToolCount(), 2);
  EXPECT_EQ(panel.Plate(0)->nameText->text, "Name K2");
  EXPECT_EQ(panel.Plate(1)->nameText->text, "Name K3");
  EXPECT_EQ(panel.Plate(1)->itemID(), "K3");
  EXPECT_EQ(picked, std::vector<std::string>{"K2"});
  EXPECT_EQ(Framed(panel), (std::vector<bool>{true, false}));
}

TEST_F(ToolPanel, ATapFramesOnlyThePlateTappedAndPicksItsKind) {
  UseKinds({Kind("K1", "ui_atlas#tk_coin", 1), Kind("K2", "ui_atlas#tk_laser"),
            Kind("K3", "ui_atlas#tk_jewel")});
  EdToolPanel& panel = Build();
  uitest::Tap(engine(), panel.Plate(1)->sceneObject());
  EXPECT_EQ(picked, (std::vector<std::string>{"K2", "K3"}));
  EXPECT_EQ(Framed(panel), (std::vector<bool>{false, true}));
  // The number keys' way in: as a tap; out of range nothing.
  panel.SelectTool(0);
  // With two plates the valid indices are 0 and 1, so 2 is just past the end and -1 just before
  // the start. Neither may add a pick or move the frame from plate 0.
  panel.SelectTool(2);
  panel.SelectTool(-1);
  EXPECT_EQ(picked, (std::vector<std::string>{"K2", "K3", "K2"}));
  EXPECT_EQ(Framed(panel), (std::vector<bool>{true, false}));
}

TEST_F(ToolPanel, IconsComeFromTheAtlasAndAnIcoWithoutHashLogsAndGetsNone) {
  // Three cases: a sprite the atlas has, a name with no hash to split at, and a well-formed name
  // the atlas lacks. The last two both end without a sprite, but only the one without a hash logs
  // the split error, hence the count of 1.
  UseKinds({Kind("A", "ui_atlas#tk_laser"), Kind("B", "tk_jewel"), Kind("C", "ui_atlas#tk_none")});
  EdToolPanel& panel = Build();
  ASSERT_EQ(panel.ToolCount(), 3);
  ASSERT_NE(panel.Plate(0)->icon->sprite, nullptr);
  EXPECT_EQ(panel.Plate(0)->icon->sprite->name, "tk_laser");
  EXPECT_EQ(panel.Plate(1)->icon->sprite, nullptr);
  EXPECT_EQ(panel.Plate(2)->icon->sprite, nullptr);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "SpriteFromAtlas> string [#] split expected"), 1);
}

TEST_F(ToolPanel, ALongCatalogueScrollsSidewaysWithEveryPlateWhole) {
  const char* icons[] = {"tk_coin",     "tk_jewel",        "tk_bullet_box",
                         "tk_box_long", "tk_box_small",    "tk_barrel",
                         "tk_laser",    "tk_walking_ball", "tk_sliding_post"};
  std::vector<ItemInfo> kinds;
  for (const char* ico : icons) kinds.push_back(Kind(ico, std::string("ui_atlas#") + ico));
  UseKinds(kinds);
  EdToolPanel& panel = Build();
  ASSERT_EQ(panel.ToolCount(), 9);
  // The loop stops one short of the end because each plate is compared with its right neighbour.
  // Strictly less means a gap must remain between them, and equal centres keep them in one row.
  for (int i = 0; i + 1 < panel.ToolCount(); ++i) {
    eng::ui::Rect a = ScreenRect(*panel.Plate(i)), b = ScreenRect(*panel.Plate(i + 1));
    EXPECT_LT(a.max.x, b.min.x) << "plate " << i << " overlaps the next";
    EXPECT_FLOAT_EQ(a.center().y, b.center().y);
  }
  // Each name stays on its plate in one line, a long one made smaller.
  for (int i = 0; i < panel.ToolCount(); ++i) {
    eng::ui::Text& name = *panel.Plate(i)->nameText;
    glm::vec2 box = name.sceneObject().GetComponent<eng::ui::RectTransform>()->Size();
    glm::vec2 used = name.PreferredSize();
    EXPECT_LE(used.x, box.x + 0.5f) << name.text;
    EXPECT_LE(used.y, box.y) << name.text;
  }
  auto* view = panel.sceneObject().GetComponentInChildren<eng::ui::ScrollView>();
  ASSERT_NE(view, nullptr);
  float lastRight = ScreenRect(*panel.Plate(8)).max.x;
  EXPECT_GT(lastRight, eng::ui::Canvas::ScreenSize().x) << "the row runs past the screen";
  // A negative x moves the row to the left. The rectangle is read again after a frame, as
  // ScreenRect returns a copy that does not follow the plate.
  view->ScrollBy({-5000, 0});
  Frames(1);
  float shifted = ScreenRect(*panel.Plate(8)).max.x;
  EXPECT_LT(shifted, lastRight);
  EXPECT_LE(shifted, eng::ui::Canvas::ScreenSize().x) << "scrolled to its end, the last shows";
}

TEST_F(ToolPanel, TheFirstNineShowTheirKeyAndAKindPickedScrollsWhollyIntoView) {
  std::vector<ItemInfo> kinds;
  // Ten kinds are one more than the keys 1 to 9 can reach, so the plate at index 9 must show an
  // empty key text.
  for (int i = 0; i < 10; ++i) kinds.push_back(Kind("K" + std::to_string(i), "ui_atlas#tk_coin"));
  UseKinds(kinds);
  EdToolPanel& panel = Build();
  ASSERT_EQ(panel.ToolCount(), 10);
  EXPECT_EQ(panel.Plate(0)->keyText->text, "1");
  EXPECT_EQ(panel.Plate(8)->keyText->text, "9");
  EXPECT_EQ(panel.Plate(9)->keyText->text, "");
  // The parent of toolsPanel is the window the row is seen through. Its rectangle is read once and
  // reused, which holds as long as scrolling moves the row and not the window.
  eng::ui::Rect view = panel.toolsPanel->transform()
                           .parent()
                           ->sceneObject()
                           .GetComponent<eng::ui::RectTransform>()
                           ->WorldRect();
  auto inView = [&](int i) {
    eng::ui::Rect r = ScreenRect(*panel.Plate(i));
    return r.min.x >= view.min.x - 0.5f && r.max.x <= view.max.x + 0.5f;
  };
  ASSERT_FALSE(inView(8)) << "the row starts with the ninth kind out of sight";
  // A tap on the plate cut by the view's edge brings it in whole.
  int cut = 0;
  while (cut < 10 && inView(cut)) ++cut;
  // Index 8 is known to be out of view, so the first plate not wholly in view comes at 8 or
  // before. The next check makes sure that more than 30 units of it show, so it is cut and not
  // hidden.
  ASSERT_LT(cut, 9);
  ASSERT_LT(ScreenRect(*panel.Plate(cut)).min.x + 30, view.max.x) << "partly in sight";
  uitest::Tap(engine(), panel.Plate(cut)->sceneObject());
  EXPECT_TRUE(inView(cut));
  // The indices jump far right, back to the start, to the very end and back again, so the row has
  // to scroll both ways.
  for (int i : {8, 0, 9, 3}) {
    panel.SelectTool(i);
    Frames(1);
    EXPECT_TRUE(inView(i)) << i;
  }
  EXPECT_EQ(picked.back(), "K3");
  // One opening pick, one tap and four SelectTool calls make six.
  EXPECT_EQ(picked.size(), 6u);
}

}  // namespace
