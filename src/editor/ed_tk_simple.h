#pragma once
// The kit of the simple items (coins, jewels, boxes, blocks): while the panel's draw switch
// is on, every cursor stop on a free place gets one item.
#include <glm/vec3.hpp>
#include <string>

#include "src/editor/ed_live_ref.h"
#include "src/editor/i_ed_tool_kit.h"
#include "src/editor/i_tk_simple_hud.h"

class Stage;

class EdTkSimple : public IEdToolKit {
public:
  // The panel and the stage may be missing; the kit then places nothing.
  EdTkSimple(std::string itemID, ITkSimpleHUD* vcontrol, Stage* stage);
  ~EdTkSimple() override;
  EdTkSimple(const EdTkSimple&) = delete;
  EdTkSimple& operator=(const EdTkSimple&) = delete;

  eng::SceneObject* GetVControl() override;
  void SetCursorPos(const glm::vec3& pos) override;
  void DestroyIt() override;

  // Places the item at the cursor when drawing and the place is free.
  void Action();

private:
  std::string itemID_;
  EdLiveRef<ITkSimpleHUD> vcontrol_;
  Stage* stage_;
  glm::vec3 cursorPos_{0.0f};
};
