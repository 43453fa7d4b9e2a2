#pragma once
// The outside SDKs (analytics, publisher, social) have no library here: our small layers
// append every event they are given to "analytics.log" in the data folder, one JSON line
// each ({"sdk", "name", "props", "value" when the event has one, "time"}), so a person or a
// test can see what was sent.
#include <map>
#include <optional>
#include <string>

#include "engine/json/json.h"

namespace sdk {

using Props = std::map<std::string, std::string>;

inline constexpr const char* EventLogName = "analytics.log";

void AppendEvent(const std::string& sdkName, const std::string& name, const Props& props = {});
// Props of any JSON type (numbers, flags), and the event's own number as "value".
void AppendEvent(const std::string& sdkName, const std::string& name, const eng::Json& props,
                 std::optional<double> value);

}  // namespace sdk
