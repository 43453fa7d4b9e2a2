#pragma once
// The commands of the command port: GET /?data=<envelope>, one JSON answer each.
#include <nlohmann/json.hpp>

#include "server/reply.h"
#include "server/store/store_pool.h"
#include "server/store/upload_limits.h"

namespace srv {

class CommandHandlers {
public:
  // REGISTER and UPLOAD_MAP are limited per client address by the rule, counted in the store.
  CommandHandlers(StorePool& storage, RateRule rate, UploadLimits uploads)
      : storage_(storage), rate_(rate), uploads_(uploads) {}

  Reply Handle(const RequestView& request);

private:
  struct Call {
    const nlohmann::json& param;            // without the payload
    const nlohmann::ordered_json* payload;  // param.data or param.save; nullptr when absent
    int64_t uid;                            // as the envelope claims it
    int64_t provenUid;                      // the uid when the bearer token belongs to it, else 0
    int64_t appVer;
    const std::string& client;
  };

  Reply Register(const Call& call);
  Reply GetUser(const Call& call);
  Reply DownloadSave(const Call& call);
  Reply UploadMap(const Call& call);
  Reply UploadUserStat(const Call& call);

  int64_t ProvenUid(int64_t uid, std::string_view authorization);
  // Empty when allowed; else the 429 answer.
  std::optional<Reply> Limit(const std::string& client, const char* command);

  // GET /health: whether the store answers, for a load balancer.
  Reply Health();

  StorePool& storage_;
  RateRule rate_;
  UploadLimits uploads_;
};

}  // namespace srv
