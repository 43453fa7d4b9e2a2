#include "server/envelope.h"

#include <array>
#include <limits>
#include <set>
#include <vector>

#include "engine/json/json.h"
#include "server/store/upload_limits.h"

namespace srv {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

struct Count {
  size_t values = 0;  // the part itself, every array element and every member's value
  size_t keys = 0;
  size_t textBytes = 0;  // strings and keys
};

// Deepest nesting of arrays and objects an envelope may have, checked before the parser
// sees the text; the game's (a level inside an envelope) stay below ten.
constexpr int MaxEnvelopeJsonDepth = 64;

constexpr size_t Unbounded = std::numeric_limits<size_t>::max();
// Everything but the payload: "cmd", "uid", "app_ver" and a few short parameters.
constexpr Count SmallPart{64, 32, 16 * 1024};
// The level's keys are its header's and one per item id it uses.
constexpr Count LevelPart{static_cast<size_t>(MaxLevelValues), 4096, Unbounded};
// A save record holds about twenty fields and nine values per stage.
constexpr Count SavePart{32768, 16384, Unbounded};
// No record of the game has near this many fields; it also bounds the ordered tree's
// lookups when a payload is parsed.
constexpr size_t MaxObjectKeys = 256;

enum Part { Rest, Level, Save, PartCount };
constexpr std::array<Count, PartCount> ScanBudget = {SmallPart, LevelPart, SavePart};

// The commands with a large part, and the member of "param" that holds it.
struct Payload {
  std::string_view cmd;
  const char* key;
  Part part;
};
constexpr Payload Payloads[] = {{"UPLOAD_MAP", "data", Level}, {"UPLOAD_USER_STAT", "save", Save}};

const Payload* PayloadOf(std::string_view cmd) {
  for (const Payload& p : Payloads)
    if (p.cmd == cmd) return &p;
  return nullptr;
}

bool Within(const Count& c, const Count& budget) {
  return c.values <= budget.values && c.keys <= budget.keys && c.textBytes <= budget.textBytes;
}

// Counts each part of the envelope as the parser meets it, without building anything, and
// stops at the first key given twice or the first part over its budget.
class Scan {
public:
  enum class Fault { None, NotJson, DuplicateKey, TooLarge };
  Fault fault = Fault::None;
  std::string cmd;  // the envelope's "cmd" when it is a string
  std::array<Count, PartCount> counts{};

  bool null() { return Value(); }
  bool boolean(bool) { return Value(); }
  bool number_integer(Json::number_integer_t) { return Value(); }
  bool number_unsigned(Json::number_unsigned_t) { return Value(); }
  bool number_float(Json::number_float_t, const std::string&) { return Value(); }
  bool binary(Json::binary_t&) { return Value(); }
  bool string(std::string& s) {
    if (frames_.size() == 1 && frames_[0].object && frames_[0].key == "cmd") cmd = s;
    return Value() && Text(PartOfNext(), s.size());
  }
  bool start_object(size_t) { return Open(true); }
  bool start_array(size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& k) {
    Frame& f = frames_.back();
    if (!f.keys.insert(k).second) return Fail(Fault::DuplicateKey);
    if (f.keys.size() > MaxObjectKeys) return Fail(Fault::TooLarge);
    ++counts[f.part].keys;
    if (frames_.size() <= 2) f.key = k;
    return Text(f.part, k.size());
  }
  bool parse_error(size_t, const std::string&, const Json::exception&) {
    return Fail(Fault::NotJson);
  }

private:
  struct Frame {
    bool object;
    Part part;
    std::set<std::string> keys;
    std::string key;  // the latest, kept in the envelope and its "param" only
  };

  // The part of the value the parser meets next: param.data and param.save start theirs,
  // everything inside a value belongs to that value's part.
  Part PartOfNext() const {
    if (frames_.empty()) return Rest;
    const Frame& top = frames_.back();
    if (frames_.size() == 2 && top.object && frames_[0].object && frames_[0].key == "param")
      for (const Payload& p : Payloads)
        if (top.key == p.key) return p.part;
    return top.part;
  }
  bool Value() {
    Part p = PartOfNext();
    ++counts[p].values;
    return Within(counts[p], ScanBudget[p]) || Fail(Fault::TooLarge);
  }
  bool Text(Part p, size_t bytes) {
    counts[p].textBytes += bytes;
    return Within(counts[p], ScanBudget[p]) || Fail(Fault::TooLarge);
  }
  bool Open(bool object) {
    Part p = PartOfNext();
    if (!Value()) return false;
    frames_.push_back({object, p, {}, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }
  bool Fail(Fault f) {
    fault = f;
    return false;
  }

  std::vector<Frame> frames_;
};

EnvelopeRead Refuse(int status, std::string error) {
  return {std::nullopt, status, std::move(error)};
}

}  // namespace

EnvelopeRead ReadEnvelope(std::string_view text) {
  // The parser takes a NUL for the end of the text and would drop what follows.
  if (text.find('\0') != std::string_view::npos) return Refuse(400, "envelope holds a NUL byte");
  if (eng::JsonDeeperThan(text, MaxEnvelopeJsonDepth))
    return Refuse(400, "envelope nested too deeply");
  Scan scan;
  Json::sax_parse(text, &scan);
  if (scan.fault == Scan::Fault::NotJson) return Refuse(400, "envelope is not JSON");
  if (scan.fault == Scan::Fault::DuplicateKey)
    return Refuse(400, "envelope has a key twice, so its meaning is ambiguous");
  // A part that is not this command's payload counts as small.
  const Payload* payload = PayloadOf(scan.cmd);
  const char* payloadKey = payload ? payload->key : nullptr;
  Count rest = scan.counts[Rest];
  for (Part p : {Level, Save}) {
    if (payload && payload->part == p) continue;
    rest.values += scan.counts[p].values;
    rest.keys += scan.counts[p].keys;
    rest.textBytes += scan.counts[p].textBytes;
  }
  if (scan.fault == Scan::Fault::TooLarge || !Within(rest, SmallPart))
    return Refuse(413, "envelope too large for its command");

  Envelope e;
  bool inParam = false;
  e.head = Json::parse(
      text,
      [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (event != Json::parse_event_t::key) return true;
        if (depth == 1) inParam = parsed == "param";
        return !(depth == 2 && inParam && payloadKey && parsed == payloadKey);
      },
      /*allow_exceptions=*/false);
  if (e.head.is_discarded()) return Refuse(400, "envelope is not JSON");
  auto param = e.head.find("param");
  if (payloadKey && param != e.head.end() && param->is_object()) {
    // Only the payload is kept of this second reading.
    OrderedJson kept = OrderedJson::parse(
        text,
        [&](int depth, OrderedJson::parse_event_t event, OrderedJson& parsed) {
          if (event != OrderedJson::parse_event_t::key) return true;
          if (depth == 1) return parsed == "param";
          return depth != 2 || parsed == payloadKey;
        },
        /*allow_exceptions=*/false);
    auto p = kept.find("param");
    if (p != kept.end() && p->contains(payloadKey)) e.payload = std::move((*p)[payloadKey]);
  }
  return {std::move(e), 200, ""};
}

}  // namespace srv
