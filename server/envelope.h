#pragma once
// Reading a command envelope from the network. Its text is checked before any tree is built:
// no NUL, not nested too deeply, no key given twice, and no more values, keys and text than
// its command can carry (a level's items are the only large part, a save record the only
// middling one). Only then is it parsed, into a tree whose objects are maps, so that many
// keys cost no more than many array elements.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace srv {

struct Envelope {
  nlohmann::json head;  // the envelope without its payload
  // The command's large part, in the order sent: a stored level keeps its key order. None
  // when the command has none or the envelope leaves it out.
  std::optional<nlohmann::ordered_json> payload;
};

struct EnvelopeRead {
  std::optional<Envelope> envelope;  // none when refused
  int status = 400;
  std::string error;
};

// The payload is param.data of UPLOAD_MAP and param.save of UPLOAD_USER_STAT.
EnvelopeRead ReadEnvelope(std::string_view text);

}  // namespace srv
