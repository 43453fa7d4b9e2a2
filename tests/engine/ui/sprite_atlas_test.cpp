/*
 * Checks how sprites are found by an "atlas#sprite" name and how an atlas is loaded from a json of
 * rectangles beside a png. Lookups by name go through a cache that the fixture empties around each
 * test, while the loading tests call Load directly on the package folder or on files they write to
 * a temporary folder. Failures show up as a null result plus a log line, so the tests count
 * captured messages as well as checking return values.
 */
#include "engine/ui/sprite_atlas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/platform/folders.h"

namespace fs = std::filesystem;

// The capture is a member, so it is in place before SetUp and outlives TearDown. Message counts
// therefore cover the whole test body and start afresh for every test.
class SpriteAtlasTest : public ::testing::Test {
protected:
  // Without an empty cache, a name looked up by an earlier test could change what this one loads
  // or logs.
  void SetUp() override { eng::ClearSpriteAtlasCache(); }
  void TearDown() override { eng::ClearSpriteAtlasCache(); }
  eng::log::ScopedCapture log;
};

TEST_F(SpriteAtlasTest, BuiltAtlasHasEverySpriteTheGameUses) {
  const char* names[] = {"coin",
                         "ball_0",
                         "ball_1",
                         "ball_2",
                         "ball_3",
                         "star",
                         "star_empty",
                         "tk_coin",
                         "tk_jewel",
                         "tk_bullet_box",
                         "tk_box_long",
                         "tk_box_small",
                         "tk_barrel",
                         "tk_spike_stick",
                         "tk_sliding_post",
                         "tk_laser",
                         "tk_walking_ball",
                         "tk_delete",
                         "tk_cursor",
                         "btn_rect",
                         "btn_rect_pressed",
                         "btn_round",
                         "btn_round_pressed",
                         "icon_play",
                         "icon_pause",
                         "icon_menu",
                         "icon_restart",
                         "icon_settings",
                         "icon_sound_on",
                         "icon_sound_off",
                         "icon_vibration_on",
                         "icon_vibration_off",
                         "icon_arrow_left",
                         "icon_arrow_right",
                         "icon_close",
                         "icon_editor",
                         "bar_frame",
                         "bar_fill",
                         "panel",
                         "hand",
                         "frame_select"};
  for (const char* n : names) {
    auto s = eng::FindSprite(std::string("ui_atlas#") + n);
    // Stops the test on a null sprite, since the following lines dereference it.
    ASSERT_TRUE(s) << n;
    ASSERT_TRUE(s->texture);
    // Four bytes per pixel. The cast comes first so that the whole product is computed in size_t.
    EXPECT_EQ(s->texture->rgba.size(), size_t(s->texture->width) * s->texture->height * 4);
    // The sprite's pixels span its uv rect, inside the picture.
    EXPECT_FLOAT_EQ((s->uvMax.x - s->uvMin.x) * s->texture->width, s->size.x) << n;
    // v is counted from the top of the picture while min means the bottom edge, so uvMin.y is the
    // larger one and the subtraction is turned round.
    EXPECT_FLOAT_EQ((s->uvMin.y - s->uvMax.y) * s->texture->height, s->size.y) << n;
    EXPECT_GE(s->uvMin.x, 0.0f);
    EXPECT_LE(s->uvMin.y, 1.0f);
  }
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "SpriteAtlas>"), 0);
  // All from one loaded picture, and the coin is drawn (its centre is opaque).
  auto coin = eng::FindSprite("ui_atlas#coin");
  EXPECT_EQ(coin->texture, eng::FindSprite("ui_atlas#star")->texture);
  const auto& t = *coin->texture;
  int cx = int((coin->uvMin.x + coin->uvMax.x) / 2 * t.width);
  int cy = int((coin->uvMin.y + coin->uvMax.y) / 2 * t.height);
  // Rows run from the top with four bytes per pixel, alpha last. In a picture 100 wide, pixel (3,
  // 2) would start at (2 * 100 + 3) * 4 = 812 and have its alpha at 815.
  EXPECT_EQ(t.rgba[(size_t(cy) * t.width + cx) * 4 + 3], 255);
  // Sliced images take their corner sizes from the border, so the panel must not lose it on
  // loading.
  EXPECT_NE(eng::FindSprite("ui_atlas#panel")->border, glm::vec4(0));
}

TEST_F(SpriteAtlasTest, UnknownNamesAreNoneWithOneWarningEach) {
  const char* bad[] = {"ui_atlas#no_such_sprite", "no_atlas#coin", "coin", "#coin", "ui_atlas#"};
  for (const char* n : bad) {
    // Asked for twice on purpose: the second miss must return null again but add no second
    // warning.
    EXPECT_EQ(eng::FindSprite(n), nullptr) << n;
    EXPECT_EQ(eng::FindSprite(n), nullptr) << n;
    // The quotes are part of the search text, so 'coin' does not also match the message for
    // '#coin'.
    EXPECT_EQ(log->Count(eng::log::Level::Warning, std::string("'") + n + "'"), 1) << n;
  }
}

TEST_F(SpriteAtlasTest, LoadSkipsBadRectanglesAndRefusesBrokenFiles) {
  // The process id keeps test runs going on at the same time out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("mw_atlas_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(eng::Folders::PackageDir() + "ui_atlas.png", dir / "a.png",
                fs::copy_options::overwrite_existing);
  // The stream is a temporary that closes at the end of this statement, so the json is complete on
  // disk before Load reads it. Of the three bad entries, one reaches to x = 1000 + 100 = 1100, one
  // starts at -1 and one is not an object.
  std::ofstream(dir / "a.json") << R"({"sprites": {
      "ok": {"x": 10, "y": 20, "w": 30, "h": 40, "border": [1, 2, 3, 4]},
      "outside": {"x": 1000, "y": 0, "w": 100, "h": 10},
      "negative": {"x": -1, "y": 0, "w": 5, "h": 5},
      "text": "not a rect"}})";
  auto a = eng::SpriteAtlas::Load(dir.string(), "a");
  ASSERT_TRUE(a);
  // A bad entry costs just itself, and the good one beside it still loads.
  EXPECT_EQ(a->SpriteNames(), std::vector<std::string>{"ok"});
  auto ok = a->GetSprite("ok");
  float w = float(a->texture()->width), h = float(a->texture()->height);
  EXPECT_FLOAT_EQ(ok->uvMin.x, 10 / w);
  EXPECT_FLOAT_EQ(ok->uvMin.y, 60 / h);  // bottom edge: y + h from the top
  EXPECT_FLOAT_EQ(ok->uvMax.y, 20 / h);
  EXPECT_EQ(ok->border, glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "no valid rectangle"), 3);

  // Three different failures: b has a good picture with broken json, c has good json with a broken
  // picture, and "missing" has neither file. Every one gives null and one error, hence the count
  // of 3.
  std::ofstream(dir / "b.json") << "{ broken";
  fs::copy_file(dir / "a.png", dir / "b.png", fs::copy_options::overwrite_existing);
  std::ofstream(dir / "c.json") << R"({"sprites": {}})";
  std::ofstream(dir / "c.png") << "not a png";
  EXPECT_EQ(eng::SpriteAtlas::Load(dir.string(), "b"), nullptr);
  EXPECT_EQ(eng::SpriteAtlas::Load(dir.string(), "c"), nullptr);
  EXPECT_EQ(eng::SpriteAtlas::Load(dir.string(), "missing"), nullptr);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "SpriteAtlas>"), 3);
  fs::remove_all(dir);
}

TEST_F(SpriteAtlasTest, WithoutDecodingTheSpritesAreTheSameAndTheTextureHasNoPixels) {
  auto decoded = eng::SpriteAtlas::Load(eng::Folders::PackageDir(), "ui_atlas");
  // The switch is static and affects later loads, so the atlas to compare with is loaded before it
  // is turned off.
  eng::SpriteAtlas::SetDecodePixels(false);
  auto bare = eng::SpriteAtlas::Load(eng::Folders::PackageDir(), "ui_atlas");
  fs::path dir = fs::temp_directory_path() / ("mw_atlas_bare_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "c.json") << R"({"sprites": {}})";
  std::ofstream(dir / "c.png") << "not a png";
  // Leaving out the pixels must not let a file that is no png pass as a picture.
  EXPECT_EQ(eng::SpriteAtlas::Load(dir.string(), "c"), nullptr);
  fs::remove_all(dir);
  // Turned back on before the first ASSERT, which would leave the test on failure and keep
  // decoding off for the tests after it.
  eng::SpriteAtlas::SetDecodePixels(true);

  ASSERT_TRUE(decoded && bare);
  EXPECT_TRUE(bare->texture()->rgba.empty());
  EXPECT_EQ(bare->texture()->width, decoded->texture()->width);
  EXPECT_EQ(bare->texture()->height, decoded->texture()->height);
  // Must hold before the loop, which looks up every name in both atlases and dereferences the
  // results.
  ASSERT_EQ(bare->SpriteNames(), decoded->SpriteNames());
  for (const std::string& n : decoded->SpriteNames()) {
    auto a = decoded->GetSprite(n), b = bare->GetSprite(n);
    EXPECT_EQ(a->uvMin, b->uvMin) << n;
    EXPECT_EQ(a->uvMax, b->uvMax) << n;
    EXPECT_EQ(a->size, b->size) << n;
    EXPECT_EQ(a->border, b->border) << n;
  }
  EXPECT_EQ(log->Count(eng::log::Level::Error, "SpriteAtlas> "), 1);
}
