#pragma once
// The outside SDKs (analytics, publisher, social) have no library here: our small layers
// append every event they are given to "analytics.log" in the data folder, one JSON line
// each ({"sdk", "name", "props", "time"}), so a person or a test can see what was sent.
#include <map>
#include <string>

namespace sdk {

using Props = std::map<std::string, std::string>;

inline constexpr const char* EventLogName = "analytics.log";

void AppendEvent(const std::string& sdkName, const std::string& name, const Props& props = {});

}  // namespace sdk
