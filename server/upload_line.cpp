#include "server/upload_line.h"

#include <string>

#include "engine/url/percent_encoding.h"

namespace srv {

bool StartsAsUpload(std::string_view start) {
  for (std::string_view prefix : {"GET /?data=", "data="}) {
    if (!start.starts_with(prefix)) continue;
    // Enough for the command key and name however they are escaped; a cut escape at the
    // end is left off so the rest decodes.
    std::string_view head = start.substr(prefix.size(), 96);
    if (auto pct = head.rfind('%'); pct != std::string_view::npos && pct + 3 > head.size())
      head = head.substr(0, pct);
    auto text = eng::url::PercentDecode(head);
    if (!text) return false;
    std::string compact;
    for (char c : *text)
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    return std::string_view(compact).starts_with(R"({"cmd":"UPLOAD_MAP")");
  }
  return false;
}

}  // namespace srv
