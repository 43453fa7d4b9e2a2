#pragma once
// The five scenes by name; each operation replaces the whole current scene.

namespace SceneNames {
inline constexpr const char* Loader = "a_loader";
inline constexpr const char* Start = "a_start";
inline constexpr const char* Game = "a_game";
inline constexpr const char* Editor = "a_map_editor";
inline constexpr const char* Winner = "a_winner";
}  // namespace SceneNames

class SceneLoader {
public:
  static void Intro();
  static void Menu();
  static void Game();
  static void Editor();
  static void Winner();
};
