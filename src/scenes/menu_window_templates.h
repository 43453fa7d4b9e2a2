#pragma once
// The menu scene's window templates: the main menu over the idling robot, and the settings
// on a panel over a dimmed menu; both built from the round windows' parts, so they pop in
// and read alike. Registered once by name.
namespace MenuWindowTemplates {

constexpr const char* MainMenu = "Win_StartScene";
constexpr const char* PropsMenu = "Win_PropsMenu";

void Register();

}  // namespace MenuWindowTemplates
