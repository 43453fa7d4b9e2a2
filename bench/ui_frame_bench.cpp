// The UI's per-frame cost: building the draw list and finding the topmost target, for a
// menu-sized screen (a grid of 60 plates, each a sliced image, an icon and two texts).
// The masked runs put the grid under a rect mask over the screen's lower half, as the
// stage grid's frame cuts its plates: about half the plates are cut or dropped.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/object/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

struct Menu {
  explicit Menu(bool masked = false) : engine(std::make_unique<eng::FixedStepClock>(1.0 / 60)) {
    engine.scenes().Register("bench", [](eng::Scene&) {});
    engine.Boot("bench");
    auto& canvas = engine.scene().CreateObject("canvas");
    canvas.AddComponent<eng::ui::Canvas>();
    auto& root = engine.scene().CreateObject("view", &canvas);
    auto& view = root.AddComponent<eng::ui::RectTransform>();
    view.Stretch();
    if (masked) {
      view.anchorMax.y = 0.5f;
      root.AddComponent<eng::ui::RectMask>();
    }
    auto panel = eng::FindSprite("ui_atlas#panel"), star = eng::FindSprite("ui_atlas#star");
    for (int i = 0; i < 60; ++i) {
      auto& plate = engine.scene().CreateObject("plate", &root);
      plate.AddComponent<eng::ui::RectTransform>().Place(
          {0, 0}, {100.0f + (i % 6) * 170, 200.0f + (i / 6) * 170}, {150, 150});
      auto& img = plate.AddComponent<eng::ui::Image>();
      img.sprite = panel;
      img.type = eng::ui::ImageType::Sliced;
      auto& icon = engine.scene().CreateObject("star", &plate);
      icon.AddComponent<eng::ui::RectTransform>().Place({0.5f, 0.7f}, {0, 0}, {60, 60});
      icon.AddComponent<eng::ui::Image>().sprite = star;
      for (int k = 0; k < 2; ++k) {
        auto& label = engine.scene().CreateObject("label", &plate);
        label.AddComponent<eng::ui::RectTransform>().Place({0.5f, 0.25f + k * 0.2f}, {0, 0},
                                                           {140, 40});
        auto& t = label.AddComponent<eng::ui::Text>();
        t.text = k ? "Уровень " + std::to_string(i + 1) : std::to_string(i * 37);
        t.fontSize = 28;
        t.alignH = eng::TextAlignH::Center;
      }
    }
  }
  eng::Engine engine;
};

void BM_BuildDrawList(benchmark::State& state) {
  Menu m(state.range(0) != 0);
  eng::DrawList2D list;
  for (auto _ : state) {
    eng::ui::UiSystem::Build(m.engine.scene(), list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["quads"] = double(list.vertices.size() / 4);
}
BENCHMARK(BM_BuildDrawList)->ArgName("masked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RaycastTop(benchmark::State& state) {
  Menu m;
  float x = 0;
  for (auto _ : state) {
    x = x > 540 ? 0 : x + 7;
    benchmark::DoNotOptimize(eng::ui::RaycastTop(m.engine.scene(), {x, 300}));
  }
}
BENCHMARK(BM_RaycastTop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
