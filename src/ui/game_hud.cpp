/*
 * Turns round events and trip messages into one timed message line. Start subscribes to the
 * events; their handlers first call Hide, and some then call DisplayMsg, which shows the panel and
 * starts the timer in msgSeq that hides it again. The shown message and its timer are replaced
 * together, so msgSeq belongs to the text on screen.
 */
#include "src/ui/game_hud.h"

#include "engine/anim/tweens.h"
#include "engine/log/log.h"
#include "engine/ui/intro_animation.h"
#include "src/config/locale.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/gameplay/trip_manager.h"

void GameHUD::Start() {
  Eve().OnPlayerKilled.AddListener(this, [this](EmtyDataPtr) {
    Hide();
    DisplayMsg(Locale::Get("defeat"), MsgTime);
  });
  Eve().OnBossKilled.AddListener(this, [this](EmtyDataPtr) { Hide(); });
  // A purchase with value below 1 only clears the line.
  Eve().OnBuyBullet.AddListener(this, [this](BuyBullet b) {
    Hide();
    if (b.value >= 1) DisplayMsg(Locale::Get("finish_him"), MsgTime);
  });
  if (G::isTutorEnable)
    Eve().OnPlayerFinished.AddListener(this, [this](EmtyDataPtr) {
      Hide();
      // This wait is not kept in msgSeq, so a Hide or another message in the meantime does not
      // cancel it.
      eng::Tweens::NewSequence()
          .AppendInterval(TapFasterDelay)
          .AppendCallback([this] { DisplayMsg(Locale::Get("tap_faster"), MsgTime); })
          .SetLink(sceneObject());
    });
  // The trip outlives no HUD of its round, but a HUD taken away early must not be called.
  if (TripManager* t = trip())
    t->OnShowMessage += [self = eng::Ref<GameHUD>(this)](const std::string& msg, float ttl) {
      if (self) self->DisplayMsg(msg, ttl);
    };
}

void GameHUD::DisplayMsg(const std::string& msg, float ttl) {
  // Without this the old message's timer would hide the new one early: a 3-second message replaced
  // after 2 seconds would leave 1.
  msgSeq.Kill();
  // An empty message is logged but still shown, as an empty panel.
  if (msg.empty()) eng::log::Error("GameHUD.ShowMsg> Empty msg");
  if (!textPanel) return;
  // Back to the intro's start, then off and on: the panel pops in again.
  if (auto* intro = textPanel->GetComponent<eng::ui::IntroAnimation>()) intro->ResetToStart();
  textPanel->SetActive(false);
  textPanel->SetActive(true);
  if (textMsg) textMsg->text = msg;
  msgSeq = eng::Tweens::NewSequence()
               .AppendInterval(ttl)
               .AppendCallback([this] {
                 if (textPanel) textPanel->SetActive(false);
                 msgSeq = {};
               })
               .SetLink(sceneObject());
}

void GameHUD::Hide() {
  msgSeq.Kill();
  msgSeq = {};
  if (textPanel) textPanel->SetActive(false);
}

void GameHUD::Append(eng::SceneObject& node) { node.transform().SetParent(&transform(), false); }
