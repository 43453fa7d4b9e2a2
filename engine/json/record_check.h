#pragma once
// The type checker of records: the keys of a JSON object whose values the record reader
// (record.h) would not take as their fields hold them. An absent or unknown key is no
// problem here, as it is none to the reader.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/json/record.h"

namespace eng {

struct FieldProblem {
  // Where: "bundles[0].maps[2].map_id"; empty for the value itself.
  std::string path;
  // What: "a string where a number belongs", "3e+19 does not fit a 64-bit integer".
  std::string what;

  std::string Text() const { return path.empty() ? what : path + ": " + what; }
};

namespace json_detail {

inline const char* KindName(Kind k) {
  switch (k) {
    case Kind::Any:
      return "any value";
    case Kind::Boolean:
      return "a boolean";
    case Kind::Number:
      return "a number";
    case Kind::String:
      return "a string";
    case Kind::Object:
      return "an object";
    case Kind::Array:
      return "an array";
  }
  return "?";
}

inline const char* FoundName(const Json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "an array";
  if (j.is_object()) return "an object";
  return "a value of no JSON kind";
}

template <class T>
std::string NumberName() {
  if constexpr (std::is_enum_v<T>) {
    return NumberName<std::underlying_type_t<T>>();
  } else if constexpr (std::is_floating_point_v<T>) {
    return sizeof(T) == sizeof(float) ? "a float" : "a double";
  } else {
    std::string bits = std::to_string(sizeof(T) * 8) + "-bit integer";
    if constexpr (std::is_unsigned_v<T>) return "an unsigned " + bits;
    return (sizeof(T) == 1 ? "an " : "a ") + bits;
  }
}

// Whether the number `j` is one a field of type T holds. Read wraps a whole number past an
// integer field's range and leaves the field for a float past it or for a number past a float
// field's range: all of those are reported.
template <class T>
bool NumberFits(const Json& j) {
  if constexpr (std::is_same_v<T, bool>) {
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    // Every 64-bit integer is within a float's range.
    return !j.is_number_float() ||
           std::fabs(j.get<double>()) <= double(std::numeric_limits<T>::max());
  } else {
    using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                          std::type_identity<T>>::type;
    using Lim = std::numeric_limits<U>;
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= uint64_t(Lim::max());
    if (j.is_number_integer()) {
      int64_t v = j.get<int64_t>();
      if constexpr (std::is_unsigned_v<U>)
        return v >= 0 && uint64_t(v) <= uint64_t(Lim::max());
      else
        return v >= int64_t(Lim::min()) && v <= int64_t(Lim::max());
    }
    return TruncatesInto<U>(j.get<double>());
  }
}

inline std::string JoinPath(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

template <class T>
void CheckValue(const Json& j, const std::string& path, std::vector<FieldProblem>& out);

struct FieldChecker {
  const Json& obj;
  const std::string& path;
  std::vector<FieldProblem>& out;
  template <class V>
  void operator()(const char* key, V&) {
    auto it = obj.find(key);
    if (it != obj.end()) CheckValue<V>(*it, JoinPath(path, key), out);
  }
};

// Walks `j` as Read walks it into a T.
template <class T>
void CheckValue(const Json& j, const std::string& path, std::vector<FieldProblem>& out) {
  if constexpr (IsOptional<T>::value) {
    if (!j.is_null()) CheckValue<typename T::value_type>(j, path, out);
    return;
  } else {
    if (!Takes<T>(j)) {
      out.push_back(
          {path, std::string(FoundName(j)) + " where " + KindName(KindOf<T>()) + " belongs"});
      return;
    }
    if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, std::string>) {
      return;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      if (!NumberFits<T>(j)) out.push_back({path, j.dump() + " does not fit " + NumberName<T>()});
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
      glm::vec3 probe{};
      FieldChecker f{j, path, out};
      f("x", probe.x);
      f("y", probe.y);
      f("z", probe.z);
    } else if constexpr (IsVector<T>::value) {
      for (size_t i = 0; i < j.size(); ++i)
        CheckValue<typename T::value_type>(j[i], path + "[" + std::to_string(i) + "]", out);
    } else if constexpr (IsMap<T>::value) {
      for (auto it = j.begin(); it != j.end(); ++it)
        CheckValue<typename T::mapped_type>(it.value(), JoinPath(path, it.key()), out);
    } else {
      T probe{};
      FieldChecker f{j, path, out};
      T::Fields(probe, f);
    }
  }
}

}  // namespace json_detail

// Every value in `j` that the reader would not take into a T as it stands: one of the wrong
// kind (the reader keeps the field as it was) or a number the field cannot hold, nested
// records and lists included, in field order. `path` goes before each problem's path, e.g.
// "[3]" for one item of a list. Empty when FromJson<T>(j) reads every key present.
template <class T>
std::vector<FieldProblem> RecordTypeProblems(const Json& j, const std::string& path = "") {
  std::vector<FieldProblem> out;
  json_detail::CheckValue<T>(j, path, out);
  return out;
}

}  // namespace eng
