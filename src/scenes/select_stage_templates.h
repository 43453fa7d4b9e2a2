#pragma once
// The stage grid's window template: a title, a scrolling grid of stage plates and a back
// button, registered once by name like the round's windows.
namespace SelectStageTemplates {

constexpr const char* Window = "win_select_stage";

void Register();

}  // namespace SelectStageTemplates
