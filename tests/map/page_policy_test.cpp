// The map pages' content-security policies: which tile server a page may take pictures from, and that nothing a
// setting holds can widen a policy.
#include "map/page_policy.h"

#include <gtest/gtest.h>

#include "map/leaflet_page.h"

namespace tarvix {
namespace {

TEST(PagePolicy, TheTileServerIsNamedByItsSchemeHostAndPortOnly) {
  const struct {
    const char* address;
    const char* source;
  } cases[] = {
      {"https://tile.openstreetmap.org/{z}/{x}/{y}.png", "https://tile.openstreetmap.org"},
      {"http://127.0.0.1:8080/{z}/{x}/{y}.png", "http://127.0.0.1:8080"},
      {"https://{s}.tile.example.org/{z}/{x}/{y}.png", "https://*.tile.example.org"},
      {"https://tiles.example.org", "https://tiles.example.org"},
      // Nothing that could end the source list or add a source of its own.
      {"https://a.example.org;script-src *;/{z}.png", ""},
      {"https://a.example.org 'unsafe-inline'/{z}.png", ""},
      {"https://a.example.org:80x/{z}.png", ""},
      {"https://*/{z}.png", ""},
      {"https://{s}/{z}.png", ""},
      {"javascript:alert(1)", ""},
      {"file:///tmp/{z}.png", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TileServerSource(c.address), c.source) << c.address;
}

TEST(PagePolicy, TheKeylessPageAllowsItsOwnScriptAndTheTilesAndNoConnections) {
  const std::string policy = LeafletPagePolicy("http://127.0.0.1:8080/{z}/{x}/{y}.png", "var a = 1;");
  EXPECT_EQ(policy,
            "default-src 'none'; script-src 'self' 'sha256-" "+dZ6udsWxNVoGfScAq7t5IIF5UJb4F6RhjbN6oe1p4w=" "'; "
            "style-src 'self' 'unsafe-inline'; img-src 'self' http://127.0.0.1:8080; connect-src 'none'; "
            "frame-src 'none'; object-src 'none'; base-uri 'none'; form-action 'none'");
  // The policy comes before anything else in the page's head, and its hash is the page's inline script's.
  const std::string page = LeafletPageText({13, 37.5, 127.0, "http://127.0.0.1:8080/{z}/{x}/{y}.png"});
  const auto policy_at = page.find("Content-Security-Policy");
  ASSERT_NE(policy_at, std::string::npos);
  EXPECT_LT(policy_at, page.find("<script"));
  const auto script_start = page.find("<script>") + 8;
  const std::string script = page.substr(script_start, page.find("</script>", script_start) - script_start);
  EXPECT_NE(page.find(InlineScriptSource(script)), std::string::npos);
  const std::string markup = page.substr(0, script_start) + page.substr(script_start + script.size());
  EXPECT_EQ(markup.find(" on"), std::string::npos) << "no inline event handler (the policy would refuse it)";
}

}  // namespace
}  // namespace tarvix
