#pragma once
// The editor's guard against a crash: a little after the last change the slot's level is
// written (atomically, through the file cache) to a side file beside the level file in the
// data folder; saving the level removes it. A side file newer than its level file is what a
// session that never saved left behind.
#include <optional>
#include <string>

#include "engine/json/json.h"

class EdSideFile {
public:
  // Seconds of quiet after a change before the side file is written.
  static constexpr double Delay = 2.0;

  // levelFileName: the level file's name in the data folder ("ustage_0.json").
  explicit EdSideFile(std::string levelFileName);

  static std::string SideName(const std::string& levelFileName) {
    return levelFileName + ".unsaved";
  }
  const std::string& name() const { return sideName_; }

  // A change at time `now` (seconds): the write is due Delay after the last one.
  void Changed(double now) { dueAt_ = now + Delay; }
  bool Pending() const { return dueAt_.has_value(); }
  // When due: writes the level; false when not due or the write failed (the file cache
  // warns; the next change tries again).
  bool WriteIfDue(double now, const eng::Json& level);
  bool IsDue(double now) const { return dueAt_ && now >= *dueAt_; }
  // Removes the side file and cancels a pending write.
  void Remove();

  bool Exists() const;
  // The side file is there and newer than the level file, or the level file is missing.
  bool OffersRestore() const;
  // The side file's level; none (the file kept aside as ".broken") when it is no level.
  std::optional<eng::Json> Read() const;

private:
  std::string levelName_;
  std::string sideName_;
  std::optional<double> dueAt_;
};
