#pragma once
// A button of the tool strip: the kind's icon, its short name, and a frame shown while it is
// the kind picked. Its object's button is what a tap reaches.
#include <string>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/editor/i_wdg_tool_plate.h"

class Wdg_ToolPlate : public eng::Component, public IWdg_ToolPlate {
public:
  eng::Ref<eng::SceneObject> selectBoard;
  eng::Ref<eng::ui::Image> icon;
  eng::Ref<eng::ui::Text> nameText;
  // The name's size when it fits; a longer one is made smaller to fit the text's box.
  float nameFontSize = 24;

  void SetIco(const eng::SpritePtr& sprite) override;
  void SelectIt() override;
  void UnSelectIt() override;
  void SetName(const std::string& name);
  bool IsSelected() const;
};
