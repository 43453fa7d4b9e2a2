#pragma once
// Makes the round's boss from its template.
#include <string>

#include "engine/object/component.h"
#include "src/boss/i_boss.h"
#include "src/core/iface_ref.h"

class BossFactory : public eng::Component {
public:
  std::string ringBoss;  // the boss template

  // The new boss's model; empty when the template is missing or has no model.
  IfaceRef<IBoss> CreateBoss();
};
