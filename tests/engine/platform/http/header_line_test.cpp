// An answer's head lines as both transports hand them on.
#include "engine/platform/http/header_line.h"

#include <gtest/gtest.h>

namespace {

TEST(HeaderLine, NamesLowerCasedValuesTrimmedOtherLinesSkipped) {
  struct Case {
    const char* line;
    bool field;
    const char* name;
    const char* value;
  };
  for (Case c :
       {Case{"ETag: \"a-1\"\r\n", true, "etag", "\"a-1\""},
        Case{"Content-Type:\tapplication/json  \r\n", true, "content-type", "application/json"},
        Case{"X-Empty:\r\n", true, "x-empty", ""},
        Case{"Location: http://a/b:c\r\n", true, "location", "http://a/b:c"},
        Case{"HTTP/1.1 304 Not Modified\r\n", false, "", ""}, Case{"\r\n", false, "", ""},
        Case{": no name\r\n", false, "", ""}}) {
    // New for each case, so the size tells what this one line added.
    std::map<std::string, std::string> fields;
    EXPECT_EQ(eng::http::AddHeaderLine(c.line, fields), c.field) << c.line;
    if (c.field) {
      // Checked before the lookup below, since [] would itself add a missing name.
      EXPECT_EQ(fields.size(), 1u) << c.line;
      EXPECT_EQ(fields[c.name], c.value) << c.line;
    } else {
      EXPECT_TRUE(fields.empty()) << c.line;
    }
  }
  // A name given twice keeps its last value.
  std::map<std::string, std::string> fields;
  // These two lines have no line end, which is accepted as well.
  eng::http::AddHeaderLine("Vary: Origin", fields);
  eng::http::AddHeaderLine("VARY: Accept-Encoding", fields);
  EXPECT_EQ(fields, (std::map<std::string, std::string>{{"vary", "Accept-Encoding"}}));
}

}  // namespace
