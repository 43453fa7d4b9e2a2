/*
 * Turns the boss model's calls into motion, sound and effects, and passes ball contacts back
 * through OnHit. Update makes the boss bob, while one sequence, prepareFireSeq, times the gun's
 * appearance and is shared by the calls that bring the gun out and put it away. Effects are cloned
 * from templates by name, and the scene references are tested before use, so a boss lacking some
 * of them still works.
 */
#include "src/boss/boss_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/tweens.h"
#include "engine/audio/audio_source.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/random/random.h"
#include "engine/render/text_mesh.h"
#include "src/boss/fire_bolt.h"
#include "src/boss/fire_color_ball.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/core/m_task.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/sound_manager.h"

namespace {

// An effect with no name is treated as not wanted: the result is null and callers skip their
// placement code.
eng::SceneObject* Spawn(const std::string& name, eng::Scene& scene, eng::SceneObject* parent) {
  if (name.empty()) return nullptr;
  return eng::Templates::Instantiate(name, scene, parent);
}

}  // namespace

void BossView::Update() {
  float road = di() ? di()->GetUpOffset(0) : 0.0f;
  float bob = BobHeight * std::sin(BobRate * static_cast<float>(G::time()));
  // The whole local position is rewritten on every update, so an x or z offset set on this object
  // from elsewhere does not last. The height swings 0.25 either side of the road, one cycle taking
  // 2π / 3, about 2.1 seconds.
  transform().localPosition = {0, road + bob, 0};
}

void BossView::OnTriggerEnter(eng::Collider& other) {
  // The ball is told of the contact too and may already be on its way out (GetComponent
  // passes such components by): it still counts.
  const auto& parts = other.sceneObject().components();
  if (std::none_of(parts.begin(), parts.end(),
                   [](const auto& c) { return c->template As<FireColorBall>() != nullptr; }))
    return;
  // The list starts with a handler that does nothing: one more is a subscriber.
  if (OnHit.size() > 1) OnHit(other);
}

glm::vec3 BossView::GetPivot() const { return transform().position() + PivotOffset; }

void BossView::ActivateGunFire(float delaySec) {
  SoundManager::Play(SoundManager::alarm_boss_prepare);
  // A repeated call starts over: the old sequence is dropped and the gun hidden, so the new delay
  // begins with no gun in sight.
  if (prepareFireSeq.IsActive()) {
    prepareFireSeq.Kill();
    prepareFireSeq = {};
    if (gunKeeper) gunKeeper->SetActive(false);
  }
  eng::Ref<eng::SceneObject> keeper = gunKeeper;
  // The closing interval does nothing visible but keeps the sequence active, so with a delay of
  // 0.5 isGunSequenceRunning stays true for 4.5 seconds. Its end does not hide the gun.
  prepareFireSeq = eng::Tweens::NewSequence()
                       .AppendInterval(delaySec)
                       .AppendCallback([keeper] {
                         if (keeper) keeper->SetActive(true);
                       })
                       .AppendInterval(GunShownFor)
                       .SetLink(sceneObject());
}

void BossView::DisactivateGunFire() {
  // The sequence goes first: left running, its callback could show the gun again after it is
  // hidden below.
  if (prepareFireSeq.IsActive()) prepareFireSeq.Kill();
  prepareFireSeq = {};
  if (eng::AudioSource* alarm = SoundManager::alarm_boss_prepare.Get()) alarm->Stop();
  if (gunKeeper) gunKeeper->SetActive(false);
}

void BossView::BossShot() {
  if (eng::AudioSource* s = SoundManager::shoot.Get()) {
    s->volume = ShotVolume;
    s->Play();
  }
  IPlayerModel* player = bot();
  glm::vec3 at = player ? player->position() : glm::vec3(0.0f);
  // Leads the player along the road: at a BaseSpeed of 10 the aim is 0.2 * 10 = 2 units ahead. The
  // lead equals FireBolt::FlightTime, so change the two together.
  glm::vec3 target = at + glm::vec3(0, ShotHeight, ShotLead * ConfDB::bot.BaseSpeed);
  glm::vec3 muzzle = fireHole ? fireHole->transform().position() : GetPivot();
  if (eng::SceneObject* bolt = Spawn(fxFireBolt, scene(), nullptr))
    if (auto* fb = bolt->GetComponent<FireBolt>()) fb->Init(muzzle, target);
  if (eng::SceneObject* hit = Spawn(fxBloodNOAH, scene(), nullptr)) {
    hit->transform().SetPosition(target);
    hit->transform().SetRotation(glm::quat(1, 0, 0, 0));
  }
  eng::Ref<eng::SceneObject> barrel = stvol;
  const eng::AnimationCurve* recoil = &cv;
  MTask::Run(
      this, 0, RecoilTime,
      [barrel, recoil](float t) {
        // Sets x and y to zero as well, so the barrel has to rest on its parent's z axis.
        if (barrel) barrel->transform().localPosition = {0, 0, recoil->Evaluate(t)};
      },
      nullptr);
}

void BossView::PlayerShot(bool) {
  if (bodyShake) {
    eng::Transform& t = bodyShake->transform();
    // Throws can follow each other faster than a shake ends, so the running one is finished before
    // the next starts; otherwise their offsets could add up.
    eng::Tweens::Complete(&t, false);
    eng::Tweens::ShakePosition(t, 0.5f, 0.25f, 10, 90, false, true);
  }
  if (body)
    if (eng::SceneObject* fx = Spawn(fxBlood, scene(), body.Get()))
      fx->transform().localPosition = {0, 0, -0.5f};
}

void BossView::Exploid() {
  glm::vec3 at = body ? body->transform().position() : transform().position();
  // The effect gets no parent, so switching this object off below does not take it along.
  if (eng::SceneObject* fx = Spawn(fxCrush, scene(), nullptr)) {
    fx->transform().SetPosition(at);
    fx->transform().SetRotation(glm::quat(1, 0, 0, 0));
  }
  sceneObject().SetActive(false);
}

void BossView::Victory() {
  if (textHP) {
    textHP->text = ":)";
    textHP->sceneObject().SetActive(true);
  }
  if (face) face->SetActive(false);
}

void BossView::Heal() {
  if (eng::SceneObject* fx = Spawn(fxHealCross, scene(), &sceneObject()))
    fx->transform().localPosition = {(2 * eng::Random::value() - 1) * 0.5f, 1, 0};
}
