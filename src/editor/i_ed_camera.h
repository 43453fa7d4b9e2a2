#pragma once
// The editor's camera: it follows a cursor.
class IEdCursor;

class IEdCamera {
public:
  virtual ~IEdCamera() = default;
  // Not owned; the cursor lives as long as the editor scene.
  virtual void SetCursor(IEdCursor* cursor) = 0;
};
