#pragma once
// The laser's kit: post A and post B are placed at the cursor from the panel, shown by the
// preview, and kept between creations, so create twice adds two identical lasers.
#include <glm/vec3.hpp>
#include <string>

#include "src/editor/ed_live_ref.h"
#include "src/editor/ed_tk_two_points.h"
#include "src/editor/i_ed_tool_kit.h"
#include "src/editor/i_lazer_hud.h"
#include "src/stage/item_lazer.h"

class Stage;

class EdTkLazer : public IEdToolKit {
public:
  EdTkLazer(std::string itemID, ILazerHUD* hud, Stage* stage, ILazer* viz);
  ~EdTkLazer() override;
  EdTkLazer(const EdTkLazer&) = delete;
  EdTkLazer& operator=(const EdTkLazer&) = delete;

  eng::SceneObject* GetVControl() override;
  void SetCursorPos(const glm::vec3& pos) override { cursorPos_ = pos; }
  void DestroyIt() override;

  void MControl_OnPlaceAPoint();
  void MControl_OnPlaceBPoint();
  // The panel's times have no place in the level file.
  void MControl_OnChangeOnTime(int) {}
  void MControl_OnChangeOffTime(int) {}
  void MControl_OnCreate();

  const EdTkTwoPoints& points() const { return points_; }

private:
  void Reset();

  std::string itemID_;
  EdLiveRef<ILazerHUD> hud_;
  Stage* stage_;
  EdLiveRef<ILazer> viz_;
  glm::vec3 cursorPos_{0.0f};
  EdTkTwoPoints points_;
};
