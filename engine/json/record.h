#pragma once
// Records to and from JSON. A record lists its fields once, in order:
//
//   struct VerInfo {
//     int ver = 0;
//     std::string msg;
//     static void Fields(auto& self, auto& f) { f("ver", self.ver); f("msg", self.msg); }
//   };
//
// Reading: a key that is absent keeps the constructor's value, an unknown key is ignored,
// a value of the wrong kind keeps the field as it was. Writing follows field order.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/float_chars.h"
#include "engine/json/json.h"

namespace eng {

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class T>
struct IsMap<std::map<std::string, T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

struct Probe {
  template <class V>
  void operator()(const char*, V&) {}
};
template <class T>
concept HasFields = requires(T& t, Probe& p) {
  T::Fields(t, p);
};

// A float as the double with its shortest text, so 0.1f is written "0.1" and not
// "0.10000000149011612"; it reads back as the same float.
inline Json ShortestFloat(float v) {
  if (!std::isfinite(v)) return nullptr;
  char buf[32];
  auto r = eng::ToChars(buf, buf + sizeof buf, v);
  double d = 0;
  eng::FromChars(buf, r.ptr, d);
  return d;
}

// The kind of JSON value a field of type T takes. Read leaves the field as it was for any
// other kind, and the type checker (record_check.h) reports exactly those values.
enum class Kind { Any, Boolean, Number, String, Object, Array };

template <class T>
constexpr Kind KindOf() {
  if constexpr (std::is_same_v<T, Json>)
    return Kind::Any;
  else if constexpr (std::is_same_v<T, bool>)
    return Kind::Boolean;
  else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
    return Kind::Number;
  else if constexpr (std::is_same_v<T, std::string>)
    return Kind::String;
  else if constexpr (IsVector<T>::value)
    return Kind::Array;
  else if constexpr (IsOptional<T>::value)
    return KindOf<typename T::value_type>();  // null reads as absent
  else
    return Kind::Object;  // glm::vec3, maps and records
}

inline bool HasKind(const Json& j, Kind k) {
  switch (k) {
    case Kind::Any:
      return true;
    case Kind::Boolean:  // a number reads as its truth
      return j.is_boolean() || j.is_number();
    case Kind::Number:
      return j.is_number();
    case Kind::String:
      return j.is_string();
    case Kind::Object:
      return j.is_object();
    case Kind::Array:
      return j.is_array();
  }
  return false;
}

template <class T>
bool Takes(const Json& j) {
  return HasKind(j, KindOf<T>());
}

// A float read into an integer field of type U truncates as a cast would, and only when the
// result is a U; otherwise the field is left as it was.
template <class U>
bool TruncatesInto(double d) {
  return d > double(std::numeric_limits<U>::lowest()) - 1.0 &&
         d < double(std::numeric_limits<U>::max()) + 1.0;
}

template <class T>
void Read(const Json& j, T& out);
template <class T>
Json Write(const T& v);

struct FieldReader {
  const Json& obj;
  template <class V>
  void operator()(const char* key, V& field) {
    auto it = obj.find(key);
    if (it != obj.end()) Read(*it, field);
  }
};

struct FieldWriter {
  Json& obj;
  template <class V>
  void operator()(const char* key, const V& field) {
    if constexpr (IsOptional<V>::value) {
      if (field) obj[key] = Write(*field);
    } else {
      obj[key] = Write(field);
    }
  }
};

template <class T>
void Read(const Json& j, T& out) {
  if constexpr (IsOptional<T>::value) {
    if (j.is_null()) return;
    typename T::value_type v{};
    Read(j, v);
    out = std::move(v);
  } else {
    if (!Takes<T>(j)) return;
    if constexpr (std::is_same_v<T, Json>) {
      out = j;
    } else if constexpr (std::is_same_v<T, bool>) {
      out = j.is_boolean() ? j.get<bool>() : j.get<double>() != 0;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                            std::type_identity<T>>::type;
      if (j.is_number_integer())
        out = static_cast<T>(j.get<int64_t>());
      else if (j.is_number_unsigned())
        out = static_cast<T>(j.get<uint64_t>());
      else if (double d = j.get<double>(); TruncatesInto<U>(d))
        out = static_cast<T>(static_cast<U>(d));
    } else if constexpr (std::is_floating_point_v<T>) {
      // Past the field's range it would be infinity, which no writer can write back: the
      // field stays as it was, as for a float past an integer field's range.
      if (double d = j.get<double>(); std::fabs(d) <= double(std::numeric_limits<T>::max()))
        out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
      out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
      FieldReader r{j};
      r("x", out.x);
      r("y", out.y);
      r("z", out.z);
    } else if constexpr (IsVector<T>::value) {
      out.clear();
      out.reserve(j.size());
      for (const Json& e : j) {
        typename T::value_type v{};
        Read(e, v);
        out.push_back(std::move(v));
      }
    } else if constexpr (IsMap<T>::value) {
      out.clear();
      for (auto it = j.begin(); it != j.end(); ++it) {
        typename T::mapped_type v{};
        Read(it.value(), v);
        out.emplace(it.key(), std::move(v));
      }
    } else {
      static_assert(HasFields<T>, "record types need a static Fields(self, f)");
      FieldReader r{j};
      T::Fields(out, r);
    }
  }
}

template <class T>
Json Write(const T& v) {
  if constexpr (std::is_same_v<T, Json>) {
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (std::is_same_v<T, float>) {
    return ShortestFloat(v);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    Json o = Json::object();
    o["x"] = ShortestFloat(v.x);
    o["y"] = ShortestFloat(v.y);
    o["z"] = ShortestFloat(v.z);
    return o;
  } else if constexpr (IsVector<T>::value) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(Write(e));
    return a;
  } else if constexpr (IsMap<T>::value) {
    Json o = Json::object();
    for (const auto& [k, e] : v) o[k] = Write(e);
    return o;
  } else if constexpr (IsOptional<T>::value) {
    return v ? Write(*v) : Json(nullptr);
  } else {
    static_assert(HasFields<T>, "record types need a static Fields(self, f)");
    Json o = Json::object();
    FieldWriter w{o};
    T::Fields(v, w);
    return o;
  }
}

}  // namespace json_detail

// Fills `out` from a JSON object (keys absent keep out's values).
template <class T>
void FromJson(const Json& j, T& out) {
  json_detail::Read(j, out);
}

template <class T>
T FromJson(const Json& j) {
  T out{};
  json_detail::Read(j, out);
  return out;
}

template <class T>
Json ToJson(const T& v) {
  return json_detail::Write(v);
}

// The text as the record reader takes it: no tree for an empty text; JsonError for text that
// is not an object.
inline std::optional<Json> RecordObject(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  if (JsonDeeperThan(text, MaxFileJsonDepth)) throw JsonError("JSON nested too deeply");
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) throw JsonError("not valid JSON");
  if (!j.is_object()) throw JsonError("not a JSON object");
  return j;
}

// The record reader: no record for an empty text; JsonError for text that is not an object.
template <class T>
std::optional<T> ReadRecord(std::string_view text) {
  std::optional<Json> j = RecordObject(text);
  if (!j) return std::nullopt;
  T out{};
  json_detail::Read(*j, out);
  return out;
}

// The writer: fields in order, compact or indented by two spaces.
template <class T>
std::string WriteRecord(const T& v, bool indent = false) {
  return ToJson(v).dump(indent ? 2 : -1);
}

}  // namespace eng
