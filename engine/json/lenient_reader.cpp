/*
 * Parses JSON text into a tree, leniently when it has to. ParseJson checks the nesting, tries
 * nlohmann's strict parser, and only on refusal reads the text again with a recursive-descent
 * reader that also takes bare words, single quotes, comments and trailing commas. That reader
 * moves one shared cursor, i_, forward through the text: Value looks at the next character and
 * hands over to the method for that form. Failures throw JsonError with the cursor's offset.
 */
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/json/json.h"

namespace eng {
namespace {

// A slash counts as a bare character, so a//b is one word; a comment is recognised only where Skip
// runs, between tokens. The cast is needed because isspace is undefined for negative char values.
bool IsBareChar(char c) {
  return !std::isspace(static_cast<unsigned char>(c)) && c != '{' && c != '}' && c != '[' &&
         c != ']' && c != ',' && c != ':' && c != '"' && c != '\'';
}

// Good for one Document call, since the cursor is never reset. The text is viewed, not copied, and
// must outlive the reader.
class Reader {
public:
  explicit Reader(std::string_view t) : t_(t) {}

  Json Document() {
    Json v = Value(0);
    Skip();
    if (i_ != t_.size()) Fail("unexpected text after the value");
    return v;
  }

private:
  [[noreturn]] void Fail(const std::string& what) {
    throw JsonError("JSON at offset " + std::to_string(i_) + ": " + what);
  }

  void Skip() {
    // Loops because blanks and comments may alternate in any number.
    for (;;) {
      while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
      // Comments are tolerated as well.
      if (i_ + 1 < t_.size() && t_[i_] == '/' && t_[i_ + 1] == '/') {
        while (i_ < t_.size() && t_[i_] != '\n') ++i_;
      } else if (i_ + 1 < t_.size() && t_[i_] == '/' && t_[i_ + 1] == '*') {
        size_t end = t_.find("*/", i_ + 2);
        i_ = end == std::string_view::npos ? t_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  // Leaves the cursor on the returned character, so callers consume it with a plain ++i_.
  char Peek() {
    Skip();
    if (i_ >= t_.size()) Fail("unexpected end of text");
    return t_[i_];
  }

  // The root has depth 0 and each level adds 1. The count is needed besides ParseJson's scan,
  // which knows only double quotes: a '"' in single quotes looks to it like the start of a string
  // and hides the brackets after it.
  Json Value(int depth) {
    char c = Peek();
    // The scan's bound: at most MaxFileJsonDepth arrays and objects inside each other,
    // so whatever this reads, written out, passes that scan and reads again.
    if ((c == '{' || c == '[') && depth >= MaxFileJsonDepth) Fail("nested too deeply");
    if (c == '{') return Object(depth);
    if (c == '[') return Array(depth);
    if (c == '"' || c == '\'') return Json(Quoted());
    // Stray punctuation also lands here and fails in BareText, as the second comma of [1,,2] does.
    return Bare(false);
  }

  Json Object(int depth) {
    ++i_;
    Json obj = Json::object();
    if (Peek() == '}') {
      ++i_;
      return obj;
    }
    for (;;) {
      char c = Peek();
      // Keys stay text whatever they look like: {1:true} has the key "1".
      std::string key;
      if (c == '"' || c == '\'')
        key = Quoted();
      else if (IsBareChar(c))
        key = BareText();
      else
        Fail("expected a key");
      if (Peek() != ':') Fail("expected ':' after key '" + key + "'");
      ++i_;
      // A repeated key keeps its first place and takes the last value: {a:1,b:2,a:3} gives a=3,
      // b=2.
      obj[key] = Value(depth + 1);
      c = Peek();
      ++i_;
      if (c == '}') return obj;
      if (c != ',') Fail("expected ',' or '}'");
      if (Peek() == '}') {  // trailing comma
        ++i_;
        return obj;
      }
    }
  }

  Json Array(int depth) {
    ++i_;
    Json arr = Json::array();
    if (Peek() == ']') {
      ++i_;
      return arr;
    }
    for (;;) {
      arr.push_back(Value(depth + 1));
      char c = Peek();
      ++i_;
      if (c == ']') return arr;
      if (c != ',') Fail("expected ',' or ']'");
      // Allows one trailing comma: [1,] has one element.
      if (Peek() == ']') {
        ++i_;
        return arr;
      }
    }
  }

  static constexpr unsigned Replacement = 0xFFFD;

  // Length of the well-formed UTF-8 sequence at s[i], or 0.
  static size_t Utf8Length(const std::string& s, size_t i) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // Checks the bound too, so a sequence cut off by the end of the string counts as malformed.
    auto cont = [&](size_t k) { return k < s.size() && (at(k) & 0xC0) == 0x80; };
    unsigned char c = at(i);
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
      if (!cont(i + 1) || !cont(i + 2)) return 0;
      unsigned char c1 = at(i + 1);
      if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return 0;  // overlong, surrogate
      return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
      if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
      unsigned char c1 = at(i + 1);
      // Rejects overlong forms after 0xF0 and code points above U+10FFFF after 0xF4.
      if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) return 0;
      return 4;
    }
    return 0;
  }

  // The lenient path also takes text the strict reader refused for its encoding; a byte
  // that is no UTF-8 becomes U+FFFD, so the tree can always be written out again.
  static std::string ValidUtf8(std::string s) {
    size_t i = 0;
    // Finds the first bad byte; a well-formed string is returned without being rebuilt.
    while (i < s.size()) {
      size_t n = Utf8Length(s, i);
      if (n == 0) break;
      i += n;
    }
    if (i == s.size()) return s;
    std::string out = s.substr(0, i);
    while (i < s.size()) {
      size_t n = Utf8Length(s, i);
      if (n == 0) {
        AppendUtf8(out, Replacement);
        // Steps a single byte so that good text right after a broken sequence survives: E2 82 41
        // becomes two U+FFFD and then "A".
        ++i;
      } else {
        out.append(s, i, n);
        i += n;
      }
    }
    return out;
  }

  // Expects cp to be no surrogate and at most 0x10FFFF, which Quoted ensures. For example, 0x20AC
  // becomes E2 82 AC.
  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }

  // Starts just past the 'u' and leaves the cursor after the four digits.
  unsigned Hex4() {
    if (i_ + 4 > t_.size()) Fail("short \\u escape");
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      char h = t_[i_++];
      v <<= 4;
      if (h >= '0' && h <= '9')
        v |= unsigned(h - '0');
      else if (h >= 'a' && h <= 'f')
        v |= unsigned(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        v |= unsigned(h - 'A' + 10);
      else
        Fail("bad \\u escape");
    }
    return v;
  }

  std::string Quoted() {
    // Only the same quote closes the string, so the other kind may stand inside it unescaped.
    char q = t_[i_++];
    std::string out;
    while (i_ < t_.size() && t_[i_] != q) {
      char c = t_[i_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character leaves the loop and ends in the unterminated-string
      // error.
      if (i_ >= t_.size()) break;
      char e = t_[i_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          unsigned cp = Hex4();
          if (cp >= 0xD800 && cp < 0xDC00) {
            // Take the next escape only when it completes the pair; else it stands alone.
            size_t back = i_;
            // Zero is outside the low-surrogate range, so it also stands for "no second escape".
            unsigned lo = 0;
            if (i_ + 1 < t_.size() && t_[i_] == '\\' && t_[i_ + 1] == 'u') {
              i_ += 2;
              lo = Hex4();
            }
            if (lo >= 0xDC00 && lo < 0xE000) {
              // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            } else {
              i_ = back;
              cp = Replacement;
            }
          } else if (cp >= 0xDC00 && cp < 0xE000) {
            cp = Replacement;
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          // Quotes, backslash and slash stand for themselves, and so does an unknown escape: \q
          // gives "q".
          out += e;
      }
    }
    if (i_ >= t_.size()) Fail("unterminated string");
    ++i_;
    // Checked only here because raw bytes are appended one at a time, and a sequence can be judged
    // only when whole.
    return ValidUtf8(std::move(out));
  }

  std::string BareText() {
    size_t start = i_;
    while (i_ < t_.size() && IsBareChar(t_[i_])) ++i_;
    if (i_ == start) Fail("unexpected character");
    return ValidUtf8(std::string(t_.substr(start, i_ - start)));
  }

  // A bare word: a literal, a number, or else a string.
  Json Bare(bool) {
    std::string w = BareText();
    if (w == "true") return true;
    if (w == "false") return false;
    if (w == "null") return nullptr;
    // With exceptions off, a word that is not JSON comes back discarded. So 1.5 is a number, while
    // 01 and 1.2.3 stay strings.
    Json num = Json::parse(w, nullptr, false);
    if (!num.is_discarded() && num.is_number()) return num;
    return Json(w);
  }

  std::string_view t_;
  size_t i_ = 0;
};

}  // namespace

Json ParseJson(std::string_view text) {
  // nlohmann recurses without a bound: refuse documents nested too deeply first.
  if (JsonDeeperThan(text, MaxFileJsonDepth)) throw JsonError("JSON nested too deeply");
  // Strict text is the common case and nlohmann reads it fastest.
  Json strict = Json::parse(text.begin(), text.end(), nullptr, false);
  // The lenient reader starts over from the first character, so error offsets refer to the whole
  // text. Empty text is refused here and fails there as an unexpected end.
  if (!strict.is_discarded()) return strict;
  return Reader(text).Document();
}

}  // namespace eng
