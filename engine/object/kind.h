#pragma once
// Kinds: a small number for every type the engine is asked to find (a component class, an
// interface, a system), and for every class of object a table that answers "is it of
// kind k?" after one dynamic_cast per class and kind, and which per-frame calls it has. The frame
// asks for the same kinds of the same classes again and again; a cast walks the class tree and
// compares type names.
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace eng {

namespace kind_detail {
uint32_t NextKindId();
}  // namespace kind_detail

// The same number in every call for one T, counted from 0 in the order first asked for.
template <class T>
uint32_t KindId() {
  static const uint32_t id = kind_detail::NextKindId();
  return id;
}

// What one class (the most derived type of an object) is, kind by kind, as learnt so far.
class KindTable {
public:
  // The table of a class, made on first use; never freed (classes live for the process).
  static KindTable& Of(const std::type_info& type);

  // Whether the class has a per-frame call of its own, as far as is known: the base class's
  // empty versions clear these when they run.
  bool hasUpdate = true;
  bool hasLateUpdate = true;

  // Whether the class is of the kind; `test` (a cast of an object of this class) is asked
  // the first time only.
  template <class Test>
  bool Is(uint32_t kind, Test test) {
    if (kind >= answers_.size()) answers_.resize(kind + 1, Unknown);
    int8_t& a = answers_[kind];
    if (a == Unknown) a = test() ? Yes : No;
    return a == Yes;
  }

private:
  static constexpr int8_t Unknown = -1, No = 0, Yes = 1;
  std::vector<int8_t> answers_;
};

}  // namespace eng
