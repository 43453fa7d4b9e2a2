#include "include_graph.h"

namespace include_check {

// The layers of docs/architecture.md. A change here is a change of the architecture: say
// why there.
Rules ProjectRules() {
  Rules r;
  r.scanned = {"engine", "src", "app", "server"};
  r.mayInclude = {
      {"engine", {"engine"}},
      {"src", {"engine", "src"}},
      {"app", {"engine", "src", "app"}},
      // The server shares the game's record readers and checks, the command-line reader and
      // the URL encoding (it decodes what the client encodes), nothing else.
      {"server",
       {"engine/json", "engine/url", "engine/core/command_line.h", "src/config", "server"}},
  };
  r.systemHeaders = {
      {"SDL", {"engine/platform/sdl"}},
      {"epoxy/", {"engine/render/gl"}},
      {"GL/", {"engine/render/gl"}},
      {"GLES3/", {"engine/render/gl"}},
      {"AL/", {"engine/audio/openal"}},
      {"alsa/", {"engine/audio/openal"}},
      {"curl/", {"engine/platform/http"}},
      // The two databases stay behind the store's interface.
      {"sqlite3", {"server/store"}},
      {"libpq", {"server/store"}},
      {"boost/", {"server"}},
  };
  // The round's context and the managers it exposes reach each other by design.
  r.allowedCycles = {{"src/gameplay", "src/stage"}};
  return r;
}

}  // namespace include_check
