#pragma once
// The editor's strip of item kinds: raised with the catalogue entry of the kind picked.
#include "engine/event/multicast.h"
#include "src/config/item_info.h"

class IToolPanel {
public:
  virtual ~IToolPanel() = default;
  virtual eng::Multicast<const ItemInfo&>& changeToolKit() = 0;
};
