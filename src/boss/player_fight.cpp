/*
 * Turns pad presses into thrown balls. OnPadButton limits the rate and schedules Throw, which
 * checks the state of the fight, takes a colour off the stack and clones a ball in it. Game events
 * keep that state: stopping opens the fight, while death or victory closes it.
 */
#include "src/boss/player_fight.h"

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "src/boss/fire_color_ball.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/core/m_task.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/game_pad.h"
#include "src/gameplay/trip_manager.h"

void PlayerFight::Awake() { anima = sceneObject().GetComponentInChildren<eng::Animator>(true); }

void PlayerFight::Start() {
  if (!di()) {
    SetEnabled(false);
    return;
  }
  Eve().OnPlayerStopped2Fight.AddListener(this, [this](EmtyDataPtr) {
    stopped2Fight_ = true;
    CrossFade("idle_throw", 0.05f);
  });
  Eve().OnPlayerKilled.AddListener(this, [this](EmtyDataPtr) {
    CrossFade("stumble_backwards", 0.05f);
    playerKilled_ = true;
  });
  Eve().OnGameOver.AddListener(this, [this](bool victory) {
    if (!victory) return;
    if (anima) anima->Play("dancing_swing");
    stopped2Fight_ = false;
  });
  if (auto* pad = di()->GamePad.Get())
    pad->AddOnButtonTouch(IGamepad::TouchHandler::Bind<&PlayerFight::OnPadButton>(*this));
}

void PlayerFight::OnPadButton(GAME_BUTTON, bool isPressed) {
  if (!isPressed || !isActiveAndEnabled()) return;
  double now = G::time();
  // A press accepted at 10.0 blocks others up to and including 10.2. Presses made before the fight
  // starts use up the period too.
  if (now <= shootTime_) return;
  shootTime_ = now + ShootPeriod;
  MTask::Run(this, ThrowDelay, [this] { Throw(); });
}

void PlayerFight::Throw() {
  TripManager* t = trip();
  // Checked here and not at the press, because the player may be killed during the delay between
  // them.
  if (playerKilled_ || !stopped2Fight_ || !t || !t->IsFinished()) return;
  if (anima) anima->Play(leftHandFight_ ? "throw_left" : "throw_right");
  leftHandFight_ = !leftHandFight_;
  BallsManager* balls = ballsManager();
  // A negative colour means there was nothing to throw; the arm has already swung and the hands
  // have swapped by then.
  int c = balls ? balls->PopTopBall() : -1;
  if (c < 0) {
    Eve().OnPlayerShot.FireEvent({true, false});
    return;
  }
  Eve().OnPlayerShot.FireEvent({false, false});
  if (eng::SceneObject* o = eng::Templates::Instantiate(ballTemplate, scene())) {
    // The colour is set before the object is switched on, since enabling the ball is what launches
    // it.
    if (auto* ball = o->GetComponent<FireColorBall>()) ball->SetColorNum(c);
    o->SetActive(true);
  }
  // The last ball sends a second PlayerShot straight after the one for the throw itself.
  if (balls->CurrCount == 0) Eve().OnPlayerShot.FireEvent({true, true});
}

void PlayerFight::CrossFade(const std::string& state, float seconds) {
  if (anima) anima->CrossFade(state, seconds);
}
