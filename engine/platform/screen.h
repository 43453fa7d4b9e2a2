#pragma once
// The size of the drawing surface: in points (what the UI lays out in) and in drawable pixels
// (the GL viewport). A headless run keeps the default portrait size.

namespace eng {

struct Screen {
  int width = 540;  // points
  int height = 960;
  int pixelWidth = 540;  // drawable pixels
  int pixelHeight = 960;
  float dpiScale() const { return width > 0 ? float(pixelWidth) / float(width) : 1.0f; }
};

}  // namespace eng
