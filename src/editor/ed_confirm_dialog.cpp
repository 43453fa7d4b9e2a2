/*
 * Keeps questions in a queue and shows the front one. Ask adds to the back, and Answer removes the
 * front, refreshes the window and then runs the chosen callback.
 */
#include "src/editor/ed_confirm_dialog.h"

#include <utility>

#include "engine/input/input.h"

void EdConfirmDialog::Start() {
  if (auto* b = yesButton.Get()) b->onClick += [this] { Answer(true); };
  if (auto* b = noButton.Get()) b->onClick += [this] { Answer(false); };
  Show();
}

void EdConfirmDialog::Ask(const std::string& text, std::function<void()> onYes,
                          std::function<void()> onNo) {
  pending_.push_back({text, std::move(onYes), std::move(onNo)});
  // With a longer queue the window already shows an earlier question, which must stay until
  // answered.
  if (pending_.size() == 1) Show();
}

void EdConfirmDialog::Answer(bool yes) {
  if (pending_.empty()) return;
  // Taken off first: the answer may ask again, or leave the scene.
  Question q = std::move(pending_.front());
  pending_.pop_front();
  Show();
  const std::function<void()>& run = yes ? q.onYes : q.onNo;
  if (run) run();
}

void EdConfirmDialog::Update() {
  if (IsOpen() && eng::Input::Current().GetKeyDown("escape")) Answer(false);
}

void EdConfirmDialog::Show() {
  if (!pending_.empty())
    if (auto* t = question.Get()) t->text = pending_.front().text;
  if (auto* w = window.Get()) w->SetActive(!pending_.empty());
}
