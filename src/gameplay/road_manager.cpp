/*
 * Builds the scenery in steps of one segment. Start lays three steps and the two gates, and Update
 * adds one step each time the player has covered more than a segment, which keeps the walls ahead
 * of the player. Everything goes through Place, which gives each object its removal distance.
 */
#include "src/gameplay/road_manager.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/random/random.h"
#include "src/gameplay/destroy_invis.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/trip_manager.h"

namespace {
float Rnd() {
  // Uniform in [0, 1): the engine's value() may return 1.
  float r = eng::Random::value();
  // A 1 would put the cloud index one past the end of the list.
  return r >= 1.0f ? 0.0f : r;
}
float UpOffset(float z) { return GModel::di() ? GModel::di()->GetUpOffset(z) : 0.0f; }
}  // namespace

void RoadManager::Start() {
  // Walls land at 0, 100 and 200, and nextPos is left at 300.
  for (int i = 0; i < 3; ++i) GenerationStep();
  Place(startStageSplitter, {0, 0, -17}, 40);
  float finish = trip() ? trip()->FinishDist() : 20.0f;
  Place(finishStageSplitter, {0, UpOffset(finish), finish}, 40);
}

void RoadManager::Update() {
  IPlayerModel* p = bot();
  if (!p) return;
  float z = p->position().z;
  // Measured from where the last step was triggered: a step at z = 100.5 puts the next one beyond
  // 200.5.
  if (z - prevPlayerPos > float(SegmentLen)) {
    GenerationStep();
    prevPlayerPos = z;
  }
}

void RoadManager::GenerationStep() {
  // Once the trip is finished no more clouds are added, but the wall goes on.
  if (!(trip() && trip()->IsFinished())) {
    for (int i = 0; i < 3; ++i) AddCloud(true);
    for (int i = 0; i < 2; ++i) AddCloud(false);
  }
  Place(wallLine, {0, 0, float(nextPos)}, 120);
  nextPos += SegmentLen;
}

void RoadManager::AddCloud(bool left) {
  if (cloud.empty()) return;
  float r1 = Rnd(), r2 = Rnd(), r3 = Rnd(), r4 = Rnd();
  const std::string& tmpl = cloud[size_t(std::floor(r1 * float(cloud.size())))];
  float z = float(nextPos) + 100.0f * r2;
  float y = -5.0f - 10.0f * r3 + UpOffset(z);
  // Left clouds fall between -80 and -20, right ones between 10 and 50, which leaves the strip
  // around the road free.
  float x = left ? -80.0f + 60.0f * r4 : 10.0f + 40.0f * r4;
  if (eng::SceneObject* o = Place(tmpl, {x, y, z}, 40))
    o->transform().localRotation = glm::quat(1, 0, 0, 0);
}

eng::SceneObject* RoadManager::Place(const std::string& tmpl, const glm::vec3& pos,
                                     int32_t invisDist) {
  if (tmpl.empty()) return nullptr;
  eng::SceneObject* o = eng::Templates::Instantiate(tmpl, scene());
  if (!o) {
    eng::log::Warn("RoadManager> no template " + tmpl);
    return nullptr;
  }
  o->transform().SetPosition(pos);
  o->AddComponent<DestroyInvis>().dist = invisDist;
  return o;
}
