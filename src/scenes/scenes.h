#pragma once
// Registers the five scenes of the game with the engine.
namespace eng {
class Engine;
}

void RegisterScenes(eng::Engine& engine);
