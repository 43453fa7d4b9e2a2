#pragma once
// Opening a URI in the system's handler (a store page, a web page): SDL's in
// engine/platform/sdl. The null twin logs and remembers what it was asked to open.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class UriOpener {
public:
  virtual ~UriOpener() = default;
  // False when nothing could be opened.
  virtual bool Open(const std::string& uri) = 0;

  static UriOpener& Current();
  static void Install(std::unique_ptr<UriOpener> opener);
};

class NullUriOpener : public UriOpener {
public:
  bool Open(const std::string& uri) override;
  std::vector<std::string> opened;
};

}  // namespace eng
