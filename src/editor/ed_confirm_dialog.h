#pragma once
// The editor's yes/no window: a veil over the editor, a panel with the question and two
// buttons; Escape answers No. A question asked while another is open waits for it, so every
// question gets exactly one answer.
#include <deque>
#include <functional>
#include <string>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/editor/i_ed_confirm.h"

class EdConfirmDialog : public eng::Component, public IEdConfirm {
public:
  // The veil and the panel, shown only while a question is open.
  eng::Ref<eng::SceneObject> window;
  eng::Ref<eng::ui::Text> question;
  eng::Ref<eng::ui::Button> yesButton;
  eng::Ref<eng::ui::Button> noButton;

  void Ask(const std::string& question, std::function<void()> onYes,
           std::function<void()> onNo) override;
  bool IsOpen() const override { return !pending_.empty(); }
  void Answer(bool yes);

  // The buttons are bound here, once the template has set the fields.
  void Start() override;
  void Update() override;

private:
  struct Question {
    std::string text;
    std::function<void()> onYes, onNo;
  };
  void Show();
  std::deque<Question> pending_;
};
