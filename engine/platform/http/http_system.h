#pragma once
// Drives the asynchronous HTTP downloads once per frame, in the network phase (after the
// timed tasks), so their callbacks run on the main thread inside the frame.
#include "engine/core/engine_system.h"
#include "engine/platform/http.h"

namespace eng {

class HttpSystem : public EngineSystem {
public:
  SystemOrder order() const override { return SystemOrder::Network; }
  void OnNetwork(Engine&) override { http::Pump(); }
};

}  // namespace eng
