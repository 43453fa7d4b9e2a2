// The general JSON reader (strict JSON, and the lenient forms: bare words, single quotes,
// comments, trailing commas, any bytes). What it reads must write out as strict JSON that
// both readers read back as the same tree, compact or indented.
#include "engine/json/json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Json tree;
  try {
    tree = eng::ParseJson(fuzz::Text(data, size));
  } catch (const eng::JsonError&) {
    return 0;
  }
  for (int indent : {-1, 2}) {
    const std::string text = tree.dump(indent);
    eng::Json strict = eng::Json::parse(text, nullptr, false);
    fuzz::Require(!strict.is_discarded(), "the written tree is strict JSON");
    fuzz::RequireEqual(strict, tree, "the strict reader reads the written tree back");
    eng::Json again;
    try {
      again = eng::ParseJson(text);
    } catch (const eng::JsonError& e) {
      fuzz::Require(false, e.what());
    }
    fuzz::RequireEqual(again, tree, "the general reader reads the written tree back");
  }
  return 0;
}
