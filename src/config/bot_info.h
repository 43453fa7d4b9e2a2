/*
 * Holds the vehicle's speed and handling numbers as plain floats that start at zero, and names
 * them to a visitor. The boss's shot reads BaseSpeed too, through ConfDB::bot, to lead its aim.
 */
#pragma once
// Vehicle tuning, "zonda_bot.json".

struct BotInfo {
  // Cruising speed along the road, units per second.
  float BaseSpeed = 0;
  // Growth per second of the speed ramp from 0 to 1.
  float BaseAccel = 0;
  float BoostSpeed = 0;
  float BoostAccel = 0;
  float LongTapVSpeedAdd = 0;
  float ShiftSpeed = 0;
  float ShiftTension = 0;
  float LongTapHSpeedAdd = 0;
  float LongTapAccel = 0;
  float LongTapDeccel = 0;
  float LongTapPow = 0;
  float TwistBySpeed = 0;
  float WallFrictionPCent = 0;
  float ballPower = 0;
  float ballPowerPlayer = 0;
  float ballDamp = 0;
  float ballRandomAng = 0;
  float ballDirMix = 0;

  // Hands each member to f with its key; self is deduced, so one list serves const and mutable
  // objects. A new member needs a line here or f does not see it, and a changed key stops matching
  // data under the old one.
  static void Fields(auto& self, auto& f) {
    f("BaseSpeed", self.BaseSpeed);
    f("BaseAccel", self.BaseAccel);
    f("BoostSpeed", self.BoostSpeed);
    f("BoostAccel", self.BoostAccel);
    f("LongTapVSpeedAdd", self.LongTapVSpeedAdd);
    f("ShiftSpeed", self.ShiftSpeed);
    f("ShiftTension", self.ShiftTension);
    f("LongTapHSpeedAdd", self.LongTapHSpeedAdd);
    f("LongTapAccel", self.LongTapAccel);
    f("LongTapDeccel", self.LongTapDeccel);
    f("LongTapPow", self.LongTapPow);
    f("TwistBySpeed", self.TwistBySpeed);
    f("WallFrictionPCent", self.WallFrictionPCent);
    f("ballPower", self.ballPower);
    f("ballPowerPlayer", self.ballPowerPlayer);
    f("ballDamp", self.ballDamp);
    f("ballRandomAng", self.ballRandomAng);
    f("ballDirMix", self.ballDirMix);
  }
};
