/*
 * Turns each event into one line of JSON and appends it to the log file, which is opened and
 * closed for every event. The overload with text props converts them and leaves the writing to the
 * other. A failure ends in a warning, and callers are not told.
 */
#include "src/online/sdk/sdk_event_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/platform/folders.h"

namespace sdk {

void AppendEvent(const std::string& sdkName, const std::string& name, const Props& props) {
  eng::Json fields = eng::Json::object();
  for (const auto& [k, v] : props) fields[k] = v;
  AppendEvent(sdkName, name, fields, std::nullopt);
}

void AppendEvent(const std::string& sdkName, const std::string& name, const eng::Json& props,
                 std::optional<double> value) {
  eng::Json line = eng::Json::object();
  line["sdk"] = sdkName;
  line["name"] = name;
  // Props of another type, such as null, are written as {}, so "props" is an object on every line.
  line["props"] = props.is_object() ? props : eng::Json::object();
  if (value) line["value"] = *value;
  double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  line["time"] = now;
  // The indent of -1 keeps the JSON on one line. With the replace handler, text that is not valid
  // UTF-8 gets replacement characters, where the default handler would throw.
  std::string text = line.dump(-1, ' ', false, eng::Json::error_handler_t::replace) + "\n";
  std::string path = eng::Folders::DataDir() + EventLogName;
  // One write of a whole line in append mode: lines never interleave or tear.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    eng::log::Warn("SdkEvents> cannot append to '" + path + "': " + std::strerror(errno));
  if (fd >= 0) close(fd);
}

}  // namespace sdk
