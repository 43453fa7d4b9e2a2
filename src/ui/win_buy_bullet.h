#pragma once
// The offer of more balls for a rewarded video: ceil(boss health / 10) x 20 of them, shown as
// "+N". Buying closes the window, then tells the round that the video started and how it
// ended (the reward, or a cancel when it was closed early); the video's answers may come
// after the window is gone. Without a video the window reports a cancel and closes at once.
#include <cstdint>

#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/gameplay/g_model.h"
#include "src/ui/i_window.h"

class Win_BuyBullet : public GModel, public IWindow {
public:
  eng::Ref<eng::ui::Button> buy;
  eng::Ref<eng::ui::Text> bulletCount;

  // The balls offered for a boss health (float division, rounded up, times 20).
  static int32_t OfferFor(float bossHP);
  int32_t bulletSum() const { return bulletSum_; }

  void Start() override;
  void DestroyWindow() override;

private:
  void Buy();
  int32_t bulletSum_ = 0;
};
