#pragma once
// The editor's strip of item kinds: one plate per catalogue kind not under construction, in
// catalogue order, made when the panel starts; the first is picked on the first frame after,
// once every component of the scene has started and listens. The first nine plates show the
// number key that picks them, and a kind picked (by a key, or a tap on a plate half out of
// sight) scrolls wholly into view.
#include <memory>
#include <string>
#include <vector>

#include "engine/event/multicast.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/ui/sprite_atlas.h"
#include "src/config/item_info.h"
#include "src/editor/i_tool_panel.h"

class Wdg_ToolPlate;

class EdToolPanel : public eng::Component, public IToolPanel {
public:
  // Where the plates go; with a StackLayout on it, its rect is widened to hold them all.
  eng::Ref<eng::SceneObject> toolsPanel;
  // Template of one plate: its root carries a Wdg_ToolPlate and a button.
  std::string wdgToolButtonPrefab;
  std::shared_ptr<const eng::SpriteAtlas> tkIcoAtlasPrefab;

  eng::Multicast<const ItemInfo&>& changeToolKit() override { return changeToolKit_; }
  int ToolCount() const override { return static_cast<int>(tools_.size()); }
  void SelectTool(int index) override;

  // Number keys 1 to 9 pick the first nine kinds.
  static constexpr int KeyedTools = 9;

  // The plate of the kind at index, or nullptr.
  Wdg_ToolPlate* Plate(int index) const;

  void Start() override;
  void Update() override;

private:
  struct Tool {
    eng::Ref<Wdg_ToolPlate> plate;
    ItemInfo info;
  };
  void OnSelectTool(int index);
  void FitContent();
  void ScrollIntoView(int index);

  eng::Multicast<const ItemInfo&> changeToolKit_;
  eng::Multicast<> unselectAll_;
  std::vector<Tool> tools_;
  bool picked_ = false;
};
