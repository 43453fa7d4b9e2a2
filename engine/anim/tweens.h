#pragma once
// Making tweens. Transform tweens target their transform (Tweens::Kill(&transform) stops
// them) and die quietly with its object. Value tweens read and write through a getter and a
// setter, so anything can be tweened (a canvas group's alpha, a material's colour); link
// them to the owning object with SetLink when the setter writes into it. The start value is
// read when the tween starts, after its delay. The default easing is OutQuad.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/tween.h"
#include "engine/render/color.h"

namespace eng {

class Transform;

namespace Tweens {

Tween Move(Transform& t, const glm::vec3& to, float duration);
Tween LocalMove(Transform& t, const glm::vec3& to, float duration);
Tween Scale(Transform& t, const glm::vec3& to, float duration);
Tween Scale(Transform& t, float to, float duration);
Tween ScaleX(Transform& t, float to, float duration);
Tween ScaleY(Transform& t, float to, float duration);
Tween ScaleZ(Transform& t, float to, float duration);
// The shortest turn to the world rotation.
Tween Rotate(Transform& t, const glm::quat& to, float duration);
Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration);
Tween LocalRotate(Transform& t, const glm::quat& to, float duration);
Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration);

// Shakes the local position (units) or local rotation (degrees) about where it was when the
// shake started, and ends exactly there. vibrato: swings per second; randomness: how far in
// degrees each swing may turn from straight back; fadeOut: the swings shrink to nothing.
Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);

Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to,
         float duration);
Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to,
         float duration);
Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to,
         float duration);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
// An opacity: the same as To on a float, named for what it does.
Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
           float duration);
// The alpha of a colour only; the other channels stay as they are.
Tween FadeColor(std::function<Color()> get, std::function<void(Color)> set, float toAlpha,
                float duration);
// A float from a given start, reported to a handler.
Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
// A call after a delay (a tween with nothing to move).
Tween DelayedCall(float delay, TweenCallback fn);

Sequence NewSequence();

// Every running top-level tween of the target; answers how many there were.
int Kill(const void* target, bool complete = false);
int Complete(const void* target, bool withCallbacks = true);
void KillAll(bool complete = false);
bool IsTweening(const void* target);

}  // namespace Tweens
}  // namespace eng
