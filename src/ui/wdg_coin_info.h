#pragma once
// The player's coin total from the save record, as it was when the widget started.
#include "engine/object/object.h"
#include "engine/ui/text.h"

class Wdg_CoinInfo : public eng::Component {
public:
  eng::Ref<eng::ui::Text> coinCount;

  void Start() override;
};
