/*
 * Plain record of tuning values for the camera, bullets, prices and the timing of stage end and
 * result window. Fields passes each member to a visitor together with its key, and because self is
 * deduced, the one list works for a const or a mutable record. A new setting needs both a member
 * with a default and a line in Fields.
 */
#pragma once
// Game tuning, "game_props.json". Keys are the field names; absent keys keep these values.
#include <vector>

struct GameInfo {
  // Empty until filled from the file, so check its size before indexing.
  std::vector<float> CameraPos;
  float Camera_XFollowMul = 0;
  float Camera_XRadActivation = 0;
  float Camera_ZFollowMul = 0;
  float Stage_Time2WinScene = 0;
  float WinScene_DelayBeforeCanExit = 0;
  float Finished_FallSpeedMul = 0;
  float ContinueDelaySec = 0;
  float EditorContinueDelaySec = 0;
  float BulletSmallBoxCount = 0;
  // Seconds from the decisive moment to the result window.
  float tm_ow_killed = 0;
  float tm_ow_impact = 0;
  float tm_ow_victory = 0;
  float StoppedDist = 0;
  // Chance, 0 to 1, of an interstitial before the result window.
  float ads_inter_p_impact = 0;
  float ads_inter_p_killed = 0;
  float ads_inter_p_victory = 0;
  // The one number whose default isn't 0: without the key, the price is 1.
  float shootPrice = 1;

  // The key strings are the file format: renaming one makes existing files fall back to the
  // default.
  static void Fields(auto& self, auto& f) {
    f("CameraPos", self.CameraPos);
    f("Camera_XFollowMul", self.Camera_XFollowMul);
    f("Camera_XRadActivation", self.Camera_XRadActivation);
    f("Camera_ZFollowMul", self.Camera_ZFollowMul);
    f("Stage_Time2WinScene", self.Stage_Time2WinScene);
    f("WinScene_DelayBeforeCanExit", self.WinScene_DelayBeforeCanExit);
    f("Finished_FallSpeedMul", self.Finished_FallSpeedMul);
    f("ContinueDelaySec", self.ContinueDelaySec);
    f("EditorContinueDelaySec", self.EditorContinueDelaySec);
    f("BulletSmallBoxCount", self.BulletSmallBoxCount);
    f("tm_ow_killed", self.tm_ow_killed);
    f("tm_ow_impact", self.tm_ow_impact);
    f("tm_ow_victory", self.tm_ow_victory);
    f("StoppedDist", self.StoppedDist);
    f("ads_inter_p_impact", self.ads_inter_p_impact);
    f("ads_inter_p_killed", self.ads_inter_p_killed);
    f("ads_inter_p_victory", self.ads_inter_p_victory);
    f("shootPrice", self.shootPrice);
  }
};
