#pragma once
// A mesh that follows the road's height: when it starts, its object's MeshRenderer gets a
// copy of meshOriginal with every vertex raised by the road height under it, its normals
// leaning with the slope. On a flat road the copy is the original.
#include <memory>

#include "engine/render/mesh.h"
#include "src/gameplay/g_model.h"

class CfgRoad;

class RemboHM : public GModel {
public:
  eng::MeshPtr meshOriginal;
  // The road to follow; the round's road when empty.
  std::shared_ptr<const CfgRoad> cfg;
  // The palette colour number the scene paints the mesh with.
  int colornum = 0;

  void Start() override;

  // The copy of `source` for an object standing at objectZ on `road`.
  static eng::MeshPtr FollowRoad(const eng::Mesh& source, const CfgRoad& road, float objectZ);
};
