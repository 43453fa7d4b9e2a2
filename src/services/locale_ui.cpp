/*
 * Replaces a label's text at start, leaving it untouched without a widget or an id.
 */
#include "src/services/locale_ui.h"

#include "engine/object/scene_object.h"
#include "engine/ui/text.h"
#include "src/config/locale.h"

void LocaleUI::Start() {
  auto* text = sceneObject().GetComponent<eng::ui::Text>();
  if (!text || locale_id.empty()) return;
  text->text = Locale::Get(locale_id);
}
