#pragma once
// UTF-8 to code points. A broken sequence becomes one U+FFFD and decoding goes on, so a bad
// string from a file still shows everything around the fault.
#include <string>
#include <string_view>

namespace eng {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace eng
