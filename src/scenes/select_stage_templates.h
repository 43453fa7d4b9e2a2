#pragma once
// The stage grid's window template: a title, a scrolling grid of stage plates (three to a
// row) clipped to its frame, and a back button; and the plate template it clones. Both are
// registered once by name like the round's windows.
namespace SelectStageTemplates {

constexpr const char* Window = "win_select_stage";
constexpr const char* Plate = "win_select_stage_plate";

void Register();

}  // namespace SelectStageTemplates
