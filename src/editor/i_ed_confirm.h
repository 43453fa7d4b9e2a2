#pragma once
// A yes/no question put to the designer over the editor (leave with unsaved changes,
// restore a session the editor did not close). Exactly one of the two answers runs.
#include <functional>
#include <string>

class IEdConfirm {
public:
  virtual ~IEdConfirm() = default;
  virtual void Ask(const std::string& question, std::function<void()> onYes,
                   std::function<void()> onNo) = 0;
  virtual bool IsOpen() const = 0;
};
