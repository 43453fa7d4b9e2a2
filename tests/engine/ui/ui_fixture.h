#pragma once
// A headless engine with the UI installed and one canvas on a 540 x 960 point screen
// (half the reference size, so one canvas unit is half a point).
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/object/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

class UiTest : public EngineTest {
protected:
  void SetUp() override {
    BootEmpty();
    eng::ui::Install(engine());
    canvasObj = &scene().CreateObject("canvas");
    canvas = &canvasObj->AddComponent<eng::ui::Canvas>();
  }

  // An object with a rect (and an image unless told otherwise) under `parent`.
  eng::SceneObject& Box(const std::string& name, eng::SceneObject* parent, glm::vec2 anchorMin,
                        glm::vec2 anchorMax, glm::vec2 pos, glm::vec2 size, bool image = true) {
    auto& o = scene().CreateObject(name, parent ? parent : canvasObj);
    auto& rt = o.AddComponent<eng::ui::RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    if (image) o.AddComponent<eng::ui::Image>();
    return o;
  }
  // A fixed-size box centred at a canvas position (canvas units from the bottom-left).
  eng::SceneObject& BoxAt(const std::string& name, glm::vec2 center, glm::vec2 size,
                          eng::SceneObject* parent = nullptr) {
    return Box(name, parent, {0, 0}, {0, 0}, center, size);
  }

  // One frame with a finger event; positions in screen points.
  void Down(int64_t id, glm::vec2 p) {
    Step([=](eng::Input& in) { in.FingerDown(id, p); });
  }
  void Move(int64_t id, glm::vec2 p) {
    Step([=](eng::Input& in) { in.FingerMove(id, p); });
  }
  void Up(int64_t id, glm::vec2 p) {
    Step([=](eng::Input& in) { in.FingerUp(id, p); });
  }
  void Tap(glm::vec2 p, int64_t id = 0) {
    Down(id, p);
    Up(id, p);
  }
  void Step(std::function<void(eng::Input&)> e) {
    engine().InjectInput(std::move(e));
    Frames(1);
  }
  const eng::DrawList2D& DrawList() {
    return engine().GetSystem<eng::ui::UiSystem>()->FrameDrawList2D();
  }

  eng::SceneObject* canvasObj = nullptr;
  eng::ui::Canvas* canvas = nullptr;
};
