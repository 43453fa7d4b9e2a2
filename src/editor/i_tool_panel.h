#pragma once
// The editor's strip of item kinds: raised with the catalogue entry of the kind picked.
#include "engine/event/multicast.h"
#include "src/config/item_info.h"

class IToolPanel {
public:
  virtual ~IToolPanel() = default;
  virtual eng::Multicast<const ItemInfo&>& changeToolKit() = 0;
  // The kinds shown, and picking one by its place in the strip as a click would (number
  // keys); an index out of range does nothing.
  virtual int ToolCount() const = 0;
  virtual void SelectTool(int index) = 0;
};
