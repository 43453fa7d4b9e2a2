/*
 * Declares a disc with its own motion state, and the component that owns the discs and steps them
 * together.
 */
#pragma once
// A bouncing-disc toy in a 20 x 20 square (a menu decoration).
#include <glm/vec3.hpp>
#include <vector>

#include "engine/object/component.h"

class TT {
public:
  // Shared by all discs and raised by the constructor; a copied disc keeps its source's id.
  static inline int counter = 1;
  glm::vec3 pos{0.0f};
  glm::vec3 dir{0.0f};
  float rad = 0.2f;
  int id = 0;
  float maxSpeed = 4;
  float addDump = 0;

  TT();
  void Advance(float dt, float dump);
};

class balls : public eng::Component {
public:
  static constexpr float Side = 20;
  int count = 25;
  float dump = 1;
  float power = 1;
  std::vector<TT> list;

  void Start() override;
  void Update() override;
  void Step(float dt);
};
