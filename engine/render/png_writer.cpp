// stb_image_write compiled here only, with static linkage so no other copy can clash.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/log/log.h"
#include "engine/render/render_system.h"

namespace eng {

bool WritePng(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
    log::Error("Render> no screenshot: empty image");
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    log::Error("Render> cannot write screenshot " + path);
    return false;
  }
  return true;
}

}  // namespace eng
