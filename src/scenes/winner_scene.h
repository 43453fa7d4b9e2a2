#pragma once
// "a_winner": the celebration. A robot dances on a podium under falling confetti, a sky
// gradient behind, "You win!" above and a button below, with music.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {
class Scene;
}

namespace WinnerScene {
// Where things stand, so the view can be checked.
constexpr glm::vec3 CameraPosition{0.0f, 1.9f, -6.4f};
constexpr glm::vec3 CameraTarget{0.0f, 1.45f, 0.0f};
constexpr float CameraFov = 45.0f;
constexpr float PodiumHeight = 0.6f;
constexpr glm::vec3 TitlePosition{0.0f, 3.2f, 0.0f};
constexpr const char* TitleText = "You win!";
// The button, in canvas units (1080 x 1920 reference) from the bottom centre.
constexpr glm::vec2 ButtonPosition{0.0f, 240.0f};
constexpr glm::vec2 ButtonSize{560.0f, 170.0f};
constexpr const char* ButtonText = "Continue";
// Sounds by resource name: a fanfare, then the music loop.
constexpr const char* FanfareClip = "music/level_complete";
constexpr const char* MusicClip = "music/menu_music";
}  // namespace WinnerScene

void BuildWinnerScene(eng::Scene& scene);
