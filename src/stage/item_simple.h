#pragma once
// Pick-ups and blocks: a still object on the road with a trigger volume. Data [x, z].
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "src/stage/item.h"

class ItemSimple : public Item {
public:
  // Template names of the collection and contact effects; empty for none.
  std::string FX;
  std::string impactFx;
  // One per coin group colour; coins need at least 4.
  std::vector<eng::MaterialPtr> groupMaterial;

  void Init(const eng::Json& param) override;
  void XUpdate(float, const UpdateData&) override {}
  bool XCollision(const UpdateData&) override { return false; }
  // Coins take groupMaterial[num mod 4] on their first child's renderer.
  void SetGroupNumber(int num) override;
  void RemoveFromScene(bool isCollected) override;
  void OnTriggerEnter(eng::Collider& other) override;

  // The group material of a number (any sign), or nullptr with fewer than 4 materials.
  eng::MaterialPtr GroupMaterial(int num) const;
};
