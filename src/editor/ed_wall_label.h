#pragma once
// The distance plate of a wall marker: the wall generator places each copy after making it,
// so the plate reads the road distance off its own position when it starts.
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/render/text_mesh.h"

class EdWallLabel : public eng::Component {
public:
  eng::Ref<eng::TextMesh> text;

  void Start() override;
};
