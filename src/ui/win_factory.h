#pragma once
// The window list of a scene and the one window it shows. Open closes the current window
// and clones the template listed for the new identifier under the scene's canvas, keeping
// the template's own layout. An identifier without a row (__end) only closes.
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/object/component.h"
#include "engine/object/scene_object.h"
#include "src/ui/i_win_presenter.h"
#include "src/ui/i_window.h"
#include "src/ui/window_id.h"

class WinFactory : public eng::Component {
public:
  struct WindowDescription {
    WINDOW type = WINDOW::__end;
    std::string templateName;  // a template whose root carries the window's component
  };
  std::vector<WindowDescription> windows;

  // The window now shown and its presenter (the clone root's IWinPresenter), or nullptr.
  IWindow* currWin() const;
  IWinPresenter* currPresenter() const;
  // The canvas node windows are made under: the scene's first canvas.
  eng::SceneObject* currCanvas() const { return currCanvas_.Get(); }

  void Awake() override;
  // Answers whether a window was made.
  bool Open(WINDOW win, const eng::Json& data = {});

private:
  // The clone's root, or nullptr when win has no row or its template is missing.
  eng::SceneObject* Create(WINDOW win);

  eng::Ref<eng::Component> currWin_;
  eng::Ref<eng::Component> currPresenter_;
  eng::Ref<eng::SceneObject> currCanvas_;
};
