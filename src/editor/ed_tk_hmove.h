#pragma once
// The sliding post's kit: a speed of 1 to 3 whose sign is the direction, changed from the
// panel, and a post placed at the cursor on create.
#include <glm/vec3.hpp>
#include <string>

#include "src/editor/ed_live_ref.h"
#include "src/editor/i_ed_tool_kit.h"
#include "src/editor/i_hmove_hud.h"

class Stage;

class EdTkHMove : public IEdToolKit {
public:
  EdTkHMove(std::string itemID, IHMoveHUD* hud, Stage* stage);
  ~EdTkHMove() override;
  EdTkHMove(const EdTkHMove&) = delete;
  EdTkHMove& operator=(const EdTkHMove&) = delete;

  eng::SceneObject* GetVControl() override;
  void SetCursorPos(const glm::vec3& pos) override { cursorPos_ = pos; }
  void DestroyIt() override;

  // v steps the size of the speed, keeping its direction.
  void MControl_OnChangeSpeed(int v);
  // The sign of v is the new direction (0 counts as right).
  void MControl_OnChangeDir(int v);
  // A post at the cursor when the place is free.
  void Action();

  float exportSpeed() const { return exportSpeed_; }

private:
  std::string itemID_;
  EdLiveRef<IHMoveHUD> hud_;
  Stage* stage_;
  glm::vec3 cursorPos_{0.0f};
  float exportSpeed_ = -1;
};
