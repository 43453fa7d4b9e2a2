#pragma once
// "a_loader": the splash and the start-up component.
namespace eng {
class Scene;
}

void BuildLoaderScene(eng::Scene& scene);
