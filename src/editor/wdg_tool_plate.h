#pragma once
// A button of the tool strip: the kind's icon, its short name, the number key that picks it,
// and a frame shown while it is the kind picked. Its object's button is what a tap reaches.
#include <string>
#include <utility>

#include "engine/event/delegate.h"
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
  eng::Ref<eng::ui::Text> keyText;
  // Fits a name set to the plate (the template's one-line rule: a long name gets smaller).
  eng::Delegate<void(eng::ui::Text&)> fitName;

  void SetIco(const eng::SpritePtr& sprite) override;
  void SelectIt() override;
  void UnSelectIt() override;
  void SetName(const std::string& name);
  // Empty for a plate no key reaches.
  void SetKey(const std::string& key);
  bool IsSelected() const;
  // The catalogue id of the kind the plate picks.
  const std::string& itemID() const { return itemID_; }
  void SetItemID(std::string id) { itemID_ = std::move(id); }

private:
  std::string itemID_;
};
