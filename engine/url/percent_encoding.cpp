/*
 * Turns bytes into %XX escapes and back, one byte at a time with no knowledge of characters.
 * Encoding keeps a byte or escapes it according to the part of the URL it goes to, while decoding
 * takes any two hex digits of either case, whichever part they came from.
 */
#include "engine/url/percent_encoding.h"

namespace eng::url {
namespace {

// Characters a URL carries as they are; "&", "#", "+" and "%" are left out on purpose:
// inside a query value they would end or change the query.
bool KeptInQuery(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case ',':
    case ';':
    case '=':
    case ':':
    case '@':
    case '/':
    case '?':
      return true;
    default:
      return false;
  }
}

bool Kept(unsigned char c, Part part) {
  if (part == Part::Path && (c == '?' || c == ';' || c == '=')) return false;
  return KeptInQuery(c);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentEncode(std::string_view text, Part part) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3 / 2);
  for (unsigned char c : text) {
    if (Kept(c, part)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The byte is unsigned, so the high half stays within 0 to 15: 0xC3 gives "C3".
      out += Hex[c >> 4];
      out += Hex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> PercentDecode(std::string_view text, BadEscape bad) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      // A negative `hi` also means text[i + 2] may lie past the end, so `lo` is read only after a
      // good `hi`. With Keep, "%2G" falls through and comes out unchanged.
      int hi = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
      int lo = hi < 0 ? -1 : HexValue(text[i + 2]);
      if (lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
      if (bad == BadEscape::Refuse) return std::nullopt;
    }
    out += text[i];
  }
  return out;
}

}  // namespace eng::url
