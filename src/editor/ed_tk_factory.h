#pragma once
// Makes the tool kit of a catalogue entry, by its "tkit": the kit's panel (and, for the
// two-post kinds, its preview) cloned from their templates as root objects of the scene.
#include <memory>
#include <string>

#include "engine/object/component.h"
#include "src/editor/i_ed_tool_kit.h"

class Stage;

class EdTkFactory : public eng::Component {
public:
  // Template names of the panels and previews.
  static constexpr const char* SimpleHUD = "HUD_simple";
  static constexpr const char* HMoveHUD = "HUD_hmove";
  static constexpr const char* LazerHUD = "HUD_2point_lazer";
  static constexpr const char* WalkBallHUD = "HUD_walk_ball";
  static constexpr const char* LazerPreview = "lazer_edtool";
  static constexpr const char* WalkBallPreview = "walk_ball_editor";

  // nullptr, with the error "ToolKit not found. <itemID>", for an id the catalogue lacks or
  // a tkit no kit serves. A missing template logs an error; the kit is made without that
  // part and does nothing that needs it.
  std::unique_ptr<IEdToolKit> Create(const std::string& itemID, Stage& stage);
};
