#pragma once
// Percent-encoding of URL text: the one rule the game's client, the server and the test
// servers share. Header and library of their own, so the server needs nothing else of the
// engine for it.
#include <optional>
#include <string>
#include <string_view>

namespace eng::url {

// Where the text goes, which decides what is kept as it stands.
enum class Part {
  // A query parameter's value: the URL's own characters are kept but "&", "#", "+" and "%",
  // which would end or change the query.
  QueryValue,
  // A relative path: as a query value, with "?", ";" and "=" encoded too; "/" is kept.
  Path,
};

// Every byte not kept becomes %XX (upper-case hex), so UTF-8 goes byte by byte.
std::string PercentEncode(std::string_view text, Part part);

// What a "%" that is not followed by two hex digits means.
enum class BadEscape {
  Refuse,  // the text is broken: no result
  Keep,    // it stands for itself, and the text is decoded around it
};

// Decodes %XX escapes; "+" stays "+" (the game's client never form-encodes, and a level's
// numbers may hold "e+"). With BadEscape::Keep there is always a result.
std::optional<std::string> PercentDecode(std::string_view text, BadEscape bad = BadEscape::Refuse);

}  // namespace eng::url
