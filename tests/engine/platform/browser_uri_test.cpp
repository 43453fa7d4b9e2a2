// The links a browser tab is given for the game's URIs.
#include "engine/platform/browser_uri.h"

#include <gtest/gtest.h>

TEST(BrowserUri, StoreLinksBecomeTheStoresWebPageAndOnlyWebLinksPass) {
  struct Case {
    const char* asked;
    const char* opened;
  };
  const Case cases[] = {
      {"market://details?id=com.example.game",
       "https://play.google.com/store/apps/details?id=com.example.game"},
      {"MARKET://details?id=a.b&hl=ru", "https://play.google.com/store/apps/details?id=a.b&hl=ru"},
      {"https://example.com/help?x=1", "https://example.com/help?x=1"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
      {"mailto:team@example.com", "mailto:team@example.com"},
      // Nothing a browser should be handed from the game.
      {"market://search?q=monowheel", ""},
      {"market://details?", ""},
      {"javascript:alert(1)", ""},
      {"data:text/html,<b>x</b>", ""},
      {"file:///etc/passwd", ""},
      {"https://", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::BrowserUri(c.asked), c.opened) << c.asked;
}
