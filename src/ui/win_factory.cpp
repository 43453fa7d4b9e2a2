/*
 * Swaps the scene's window: the old one is destroyed, a template is cloned, and the data goes to
 * the clone's presenter if it has one. Awake has to run before Open, since it finds the canvas
 * that clones are made under.
 */
#include "src/ui/win_factory.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/ui/canvas.h"

namespace {

// The first component of the root that implements I.
template <class I>
eng::Component* ImplementerOf(const eng::SceneObject& root) {
  for (const auto& c : root.components())
    if (c->As<I>()) return c.get();
  return nullptr;
}

}  // namespace

IWindow* WinFactory::currWin() const {
  eng::Component* c = currWin_.Get();
  return c ? c->As<IWindow>() : nullptr;
}

IWinPresenter* WinFactory::currPresenter() const {
  eng::Component* c = currPresenter_.Get();
  return c ? c->As<IWinPresenter>() : nullptr;
}

void WinFactory::Awake() {
  if (auto* canvas = scene().FindFirstIncludingInactive<eng::ui::Canvas>())
    currCanvas_ = &canvas->sceneObject();
}

bool WinFactory::Open(WINDOW win, const eng::Json& data) {
  // The old window goes first and both references are cleared, so a failed Create leaves no
  // current window instead of a stale one.
  if (IWindow* w = currWin()) w->DestroyWindow();
  currWin_.Reset();
  currPresenter_.Reset();
  eng::SceneObject* root = Create(win);
  if (!root) return false;
  // A root without an IWindow still makes Open answer true, while currWin() gives nullptr.
  currWin_ = ImplementerOf<IWindow>(*root);
  currPresenter_ = ImplementerOf<IWinPresenter>(*root);
  if (IWinPresenter* p = currPresenter()) p->Init(data);
  return true;
}

eng::SceneObject* WinFactory::Create(WINDOW win) {
  auto row = std::find_if(windows.begin(), windows.end(),
                          [win](const WindowDescription& d) { return d.type == win; });
  // A missing row is not logged, because opening __end is a normal way to close.
  if (row == windows.end()) return nullptr;
  eng::SceneObject* root = eng::Templates::Instantiate(row->templateName, scene(), currCanvas());
  if (!root) eng::log::Error("WinFactory> no template: " + row->templateName);
  return root;
}
