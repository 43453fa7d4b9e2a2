#pragma once
// One flush at a time: a request while a flush runs becomes one pending flush, started when
// the running one finishes, and further requests join it. The browser build flushes its
// data folder to storage this way (each flush copies the whole folder, and may take longer
// than the writes that ask for it). Requests count only once the flush is enabled: a flush
// makes the stored copy match the folder, so one before the stored copy was read in (or
// after reading it failed) would replace the player's data with an empty folder.
#include <functional>

namespace eng {

class CoalescedFlush {
public:
  // `start` begins a flush; whoever runs it calls Finished() once it is over.
  explicit CoalescedFlush(std::function<void()> start);

  // From here on requests start flushes; those before were dropped.
  void Enable();
  void Request();
  void Finished();
  bool enabled() const { return enabled_; }
  bool running() const { return running_; }
  bool pending() const { return pending_; }

private:
  std::function<void()> start_;
  bool enabled_ = false;
  bool running_ = false;
  bool pending_ = false;
};

}  // namespace eng
