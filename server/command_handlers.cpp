/*
 * Takes a request through method, path and envelope checks, then hands it to the handler its "cmd"
 * names. What the handlers share is worked out once beforehand: the parameters, the claimed uid
 * and the uid the bearer token proves. Handlers check their parameters before they touch the store
 * and throw BadParam for a wrong one, which the dispatcher turns into a 400; other exceptions
 * become a 500. Players, saves, maps and rate counts live in the store, reached through the pool.
 */
#include "server/command_handlers.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "server/envelope.h"
#include "server/level_check.h"
#include "server/query.h"
#include "server/token_hash.h"

namespace srv {
namespace {

using Json = nlohmann::json;
// Answers and payloads keep their key order.
using OrderedJson = nlohmann::ordered_json;

// Longest name or platform id a player may register with.
constexpr size_t MaxNameBytes = 256;

// A parameter that is missing or of the wrong kind; the answer is a 400 naming it.
struct BadParam {
  // Sent to the client as it stands. The type is not a std::exception, so Handle needs a catch of
  // its own for it.
  std::string text;
};

// The result points into `param`, so it is good for as long as the envelope lives.
const Json& Field(const Json& param, const char* key) {
  auto it = param.find(key);
  if (it == param.end()) throw BadParam{std::string("param.") + key + " is missing"};
  return *it;
}

int64_t Int32Param(const Json& param, const char* key) {
  const Json& v = Field(param, key);
  if (v.is_number_integer()) {
    int64_t n = v.get<int64_t>();
    // Checked on the unsigned value, since the conversion to int64_t wraps: 18446744073709551615
    // would arrive as -1, which passes the range check below and which DownloadSave takes as a
    // request for the save whatever its version.
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))
      throw BadParam{std::string("param.") + key + " is out of range"};
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
      return n;
    throw BadParam{std::string("param.") + key + " is out of range"};
  }
  throw BadParam{std::string("param.") + key + " is not an integer"};
}

std::string StringParam(const Json& param, const char* key) {
  const Json& v = Field(param, key);
  if (!v.is_string()) throw BadParam{std::string("param.") + key + " is not a string"};
  std::string s = v.get<std::string>();
  // Counts bytes, so a name in a multi-byte script reaches the limit with fewer characters.
  if (s.size() > MaxNameBytes) throw BadParam{std::string("param.") + key + " is too long"};
  // JSON may escape one in, but no platform id or name holds it, and PostgreSQL's text cannot.
  if (s.find('\0') != std::string::npos)
    throw BadParam{std::string("param.") + key + " holds a NUL character"};
  return s;
}

// `key` serves the error text alone; which member became the payload was settled by ReadEnvelope
// from the command.
const OrderedJson& Payload(const OrderedJson* payload, const char* key) {
  if (!payload) throw BadParam{std::string("param.") + key + " is missing"};
  return *payload;
}

// An integer number of the envelope; "uid" and "app_ver" fit in 64 bits.
std::optional<int64_t> EnvelopeInt(const Json& v) {
  if (v.is_number_unsigned()) {
    // 9223372036854775808 is refused here instead of wrapping to a negative uid. A float such as
    // 1.0 matches neither branch and gives no value either.
    if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(v.get<uint64_t>());
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  return std::nullopt;
}

Reply Ok(OrderedJson body, std::string command) {
  Reply r;
  r.body = body.dump();
  r.logWhat = std::move(command);
  return r;
}

}  // namespace

// Outside the unnamed namespace because the CORS layer builds its refusals with it too.
Reply ErrorReply(int status, std::string_view text, std::string logWhat) {
  Reply r;
  r.status = status;
  r.body = OrderedJson{{"error", text}}.dump();
  r.logWhat = std::move(logWhat);
  return r;
}

Reply CommandHandlers::Handle(const RequestView& request) {
  // An envelope too long for the client's request line comes as a form in a POST body.
  bool post = request.method == "POST";
  // No HEAD: a command has effects, and its answer (a token, say) must not be dropped.
  if (request.method != "GET" && !post) {
    Reply r = ErrorReply(405, "commands are GET or POST requests");
    r.allow = "GET, POST";
    return r;
  }
  auto [path, query] = Split(request.target);
  // A POST to /health is not taken here and ends in the 404 below.
  if (path == "/health" && !post) return Health();
  if (path != "/") return ErrorReply(404, "not found");
  auto data = DataParameter(post ? request.body : query);
  if (!data) return ErrorReply(400, "missing or badly escaped data parameter");
  EnvelopeRead read = ReadEnvelope(*data);
  // The reader picks the status: 400 for text it cannot accept, 413 for a part over its budget.
  if (!read.envelope) return ErrorReply(read.status, read.error);
  const Json& envelope = read.envelope->head;
  if (!envelope.is_object()) return ErrorReply(400, "envelope is not an object");
  auto cmd = envelope.find("cmd");
  auto param = envelope.find("param");
  auto uid = envelope.find("uid");
  auto appVer = envelope.find("app_ver");
  if (cmd == envelope.end() || !cmd->is_string())
    return ErrorReply(400, "envelope.cmd is not a string");
  if (param == envelope.end() || !param->is_object())
    return ErrorReply(400, "envelope.param is not an object");
  if (uid == envelope.end() || !uid->is_number())
    return ErrorReply(400, "envelope.uid is not a number");
  if (appVer == envelope.end() || !appVer->is_number())
    return ErrorReply(400, "envelope.app_ver is not a number");
  auto uidValue = EnvelopeInt(*uid);
  auto appVerValue = EnvelopeInt(*appVer);
  // Zero passes: it is a caller without a user id, for whom ProvenUid gives 0. A negative app_ver
  // passes as well.
  if (!uidValue || *uidValue < 0) return ErrorReply(400, "envelope.uid is not a user id");
  if (!appVerValue) return ErrorReply(400, "envelope.app_ver is not a whole number");

  using Handler = Reply (CommandHandlers::*)(const Call&);
  static const std::pair<const char*, Handler> Table[] = {
      {"REGISTER", &CommandHandlers::Register},
      {"GET_USER", &CommandHandlers::GetUser},
      {"DOWNLOAD_SAVE", &CommandHandlers::DownloadSave},
      {"UPLOAD_MAP", &CommandHandlers::UploadMap},
      {"UPLOAD_USER_STAT", &CommandHandlers::UploadUserStat},
  };
  // A reference without a copy, which is allowed because "cmd" was checked to be a string.
  const std::string& name = cmd->get_ref<const std::string&>();
  for (const auto& [command, handler] : Table) {
    if (name != command) continue;
    try {
      const auto& payload = read.envelope->payload;
      // The call holds references and a pointer into `read` and `request`, both of which outlive
      // the handler. ProvenUid runs inside the try as well, so a store failure during the token
      // check is also answered with a 500.
      Call call{*param,       payload ? &*payload : nullptr,
                *uidValue,    ProvenUid(*uidValue, request.authorization),
                *appVerValue, request.client};
      return (this->*handler)(call);
    } catch (const BadParam& e) {
      return ErrorReply(400, e.text, command);
    } catch (const std::exception& e) {
      // The details go to the server's own error output, and the client gets a fixed text.
      std::fprintf(stderr, "monowheel-server> %s failed: %s\n", command, e.what());
      return ErrorReply(500, "internal error", command);
    }
  }
  // Logged under a fixed word, not under the name the client sent.
  return ErrorReply(400, "unknown command", "unknown");
}

// Returns the claimed uid when the token's hash matches the one stored for it, and 0 in all other
// cases, so handlers need to test just one number.
int64_t CommandHandlers::ProvenUid(int64_t uid, std::string_view authorization) {
  constexpr std::string_view Scheme = "bearer ";
  if (uid <= 0 || authorization.size() <= Scheme.size()) return 0;
  // The scheme is compared without regard to case, so "Bearer abc" and "bearer abc" both leave
  // "abc" as the token.
  for (size_t i = 0; i < Scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(authorization[i])) != Scheme[i]) return 0;
  std::string_view token = authorization.substr(Scheme.size());
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  if (token.empty()) return 0;
  auto stored = storage_.Local().TokenHash(uid);
  // The store keeps a hash, so the presented token is hashed before the comparison. A user without
  // a stored hash proves nothing.
  return stored && SameHash(Sha256Hex(token), *stored) ? uid : 0;
}

std::optional<Reply> CommandHandlers::Limit(const std::string& client, const char* command) {
  // The command is part of the counter's key, so registrations by a client do not use up its
  // allowance for map uploads.
  RateVerdict verdict = storage_.Local().TakeToken(client + " " + command, rate_);
  if (verdict.allowed) return std::nullopt;
  Reply r = ErrorReply(429, "too many requests, try again later", command);
  r.retryAfterSeconds = verdict.retryAfterSeconds;
  return r;
}

Reply CommandHandlers::Health() {
  try {
    // An exception is what marks the store as unavailable.
    storage_.Local().Ping();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "monowheel-server> health check: %s\n", e.what());
    return ErrorReply(503, "store unavailable", "health");
  }
  return Ok({{"ok", true}}, "health");
}

Reply CommandHandlers::Register(const Call& call) {
  std::string name = StringParam(call.param, "name");
  std::string googleId = StringParam(call.param, "google_id");
  // Comes after the parameter checks, so a malformed request costs the client none of its
  // allowance.
  if (auto limited = Limit(call.client, "REGISTER")) return *limited;
  std::string token = NewToken();
  Store& db = storage_.Local();
  // The store gets the hash while the token itself goes out in the answer below, so the client has
  // to keep it: it cannot be read back from the store.
  int64_t id = db.AddPlayer(name, googleId, Sha256Hex(token));
  return Ok({{"user_id", id}, {"map_list", db.MapList(id)}, {"token", token}}, "REGISTER");
}

Reply CommandHandlers::GetUser(const Call& call) {
  std::string googleId = StringParam(call.param, "google_id");
  // An empty platform id names nobody; answering a player for it would hand every
  // player without an account the same id.
  int64_t id = googleId.empty() ? 0 : storage_.Local().FindPlayer(googleId);
  return Ok({{"user_id", id}}, "GET_USER");
}

Reply CommandHandlers::DownloadSave(const Call& call) {
  // The version the client already has. With 7, a stored version 8 is sent and a stored 7 gives
  // null; -1 asks for the save whatever its version.
  int64_t since = Int32Param(call.param, "save_version");
  // The load below uses the proven uid, so a claimed uid without its token gets no further than
  // this.
  if (call.provenUid == 0) return ErrorReply(403, "this user's token is required", "DOWNLOAD_SAVE");
  auto save = storage_.Local().LoadSave(call.provenUid);
  Reply r;
  r.logWhat = "DOWNLOAD_SAVE";
  // The stored text is our own compact JSON, so it goes out without a second parse.
  if (save && (since == -1 || save->ver > since))
    r.body = "{\"save_file\":" + save->data + "}";
  else
    r.body = "{\"save_file\":null}";
  return r;
}

Reply CommandHandlers::UploadMap(const Call& call) {
  MapUpload u;
  u.mapId = Int32Param(call.param, "map_id");
  u.ver = Int32Param(call.param, "ver");
  const OrderedJson& level = Payload(call.payload, "data");
  std::string why;
  if (!IsLevelObject(level, &why)) throw BadParam{"param.data: " + why};
  // The level is written out again in compact form with its key order kept, so the size limit
  // below applies to this text and not to the spacing the client used.
  u.data = level.dump();
  if (static_cast<int64_t>(u.data.size()) > uploads_.maxLevelBytes)
    return ErrorReply(413, "level larger than the editor can make", "UPLOAD_MAP");
  // Placed after the level and size checks, so a refused level takes nothing from the client's
  // rate allowance.
  if (auto limited = Limit(call.client, "UPLOAD_MAP")) return *limited;
  // Zero when no token proved the user; the upload still goes on, with the claimed uid recorded
  // separately beside it.
  u.userId = call.provenUid;
  u.claimedUid = call.uid;
  u.appVer = call.appVer;
  u.client = call.client;
  MapAdded added = storage_.Local().AddMap(u, uploads_);
  using Refusal = MapAdded::Refusal;
  // Handled apart from the quotas because it carries no retry time: waiting an hour does not by
  // itself make room.
  if (added.refused == Refusal::ServerFull)
    return ErrorReply(507, "no room for more levels on this server", "UPLOAD_MAP");
  if (added.refused != Refusal::None) {
    // Every refusal left at this point is answered as an hourly quota, and one that is not the
    // player's is reported as the address's. A new kind of refusal needs its own branch before
    // this.
    Reply r = ErrorReply(429,
                         added.refused == Refusal::PlayerQuota
                             ? "this player's upload quota for the hour is used up"
                             : "this address's upload quota for the hour is used up",
                         "UPLOAD_MAP");
    r.retryAfterSeconds = added.retryAfterSeconds;
    return r;
  }
  return Ok({{"stored", true}, {"id", added.row}}, "UPLOAD_MAP");
}

Reply CommandHandlers::UploadUserStat(const Call& call) {
  int64_t ver = Int32Param(call.param, "save_ver");
  const OrderedJson& save = Payload(call.payload, "save");
  if (!save.is_object()) throw BadParam{"param.save is not an object"};
  if (call.provenUid == 0)
    return ErrorReply(403, "this user's token is required", "UPLOAD_USER_STAT");
  // A false result is not an error: the client gets an ordinary answer with "stored" false. The
  // text saved here is what DownloadSave later pastes into its answer unparsed, so it has to be
  // complete JSON, as dump() makes it.
  bool stored = storage_.Local().StoreSave(call.provenUid, ver, save.dump());
  return Ok({{"stored", stored}}, "UPLOAD_USER_STAT");
}

}  // namespace srv
