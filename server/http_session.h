#pragma once
// One connection of the HTTP front: reading its requests within their limits, answering
// them, keep-alive and time-outs. The front accepts; a session does the rest on one worker.
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/http_front.h"
#include "server/memory_budget.h"

namespace srv {

class Session;

// What every connection of one front shares.
struct Connections {
  Connections(FrontLimits l, AccessLog& a) : limits(l), log(a), budget(l.requestMemory) {}

  const FrontLimits limits;
  AccessLog& log;
  MemoryBudget budget;  // what requests hold past their first read
  std::atomic<bool> stopping{false};
  std::atomic<size_t> open{0};  // counted at accept, given back when the session ends
  mutable std::mutex mu;
  std::unordered_map<Session*, std::weak_ptr<Session>> live;
};

struct Port {
  std::string name;
  Handler handler;
  PortLimits limits;
};

// Serves an accepted connection, already counted in `open`, on its socket's executor.
void StartSession(boost::asio::ip::tcp::socket socket, std::shared_ptr<Connections> all,
                  std::shared_ptr<const Port> port);
// Idle connections close now, the others after their answer. Thread-safe.
void CloseIdleSessions(Connections& all);

}  // namespace srv
