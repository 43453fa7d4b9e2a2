#pragma once
// Puts the localised text of `locale_id` into its object's text widget when the scene
// starts; once only.
#include <string>

#include "engine/object/component.h"

class LocaleUI : public eng::Component {
public:
  std::string locale_id;

  void Start() override;
};
