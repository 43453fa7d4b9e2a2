// The 2D draw list's triangles of any shape: indices kept in order and offset by the
// vertices already listed, one command while the texture stays, a bad shape dropped whole.
#include "engine/render/draw_list_2d.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawList2DTriangles, ABadIndexDropsTheShapeAndTrianglesShareTheirTexturesCommand) {
  eng::DrawList2D l;
  const eng::Vertex2D v[3] = {{{0, 0}, {0, 0}, {}}, {{1, 0}, {1, 0}, {}}, {{0, 1}, {0, 1}, {}}};
  const uint32_t bad[3] = {0, 1, 3};
  l.AddTriangles(v, 3, bad, 3, nullptr);
  EXPECT_TRUE(l.vertices.empty());
  EXPECT_TRUE(l.commands.empty());
  const uint32_t good[3] = {2, 1, 0};
  l.AddTriangles(v, 3, good, 3, nullptr);
  l.AddTriangles(v, 3, good, 3, nullptr);
  EXPECT_EQ(l.indices, (std::vector<uint32_t>{2, 1, 0, 5, 4, 3}));
  ASSERT_EQ(l.commands.size(), 1u);
  EXPECT_EQ(l.commands[0].indexCount, 6u);
  // Another texture starts a command of its own where the last one ended.
  auto tex = std::make_shared<eng::Texture>();
  l.AddTriangles(v, 3, good, 3, tex);
  ASSERT_EQ(l.commands.size(), 2u);
  EXPECT_EQ(l.commands[1].texture, tex);
  EXPECT_EQ(l.commands[1].firstIndex, 6u);
  EXPECT_EQ(l.commands[1].indexCount, 3u);
}

}  // namespace
