#include "src/scenes/select_stage_templates.h"

namespace SelectStageTemplates {

void Register() {}

}  // namespace SelectStageTemplates
