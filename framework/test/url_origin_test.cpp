/*
 * Checks how a URL is reduced to scheme, host and port, and how a redirect location is resolved
 * against the URL it came from. The origin cases run one parameterized test, each choosing what
 * happens when the scheme is absent. Redirect cases compare whole target URLs, and a base that is
 * no URL must fail.
 */
#include "system/http/url_origin.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using nubo::system::http::MissingScheme;
using nubo::system::http::redirectTarget;
using nubo::system::http::UrlOrigin;
using nubo::system::http::urlOrigin;

// One row of the origin table; origin is compared only when parses is true, so refused rows leave
// it empty.
struct OriginCase {
  const char* name;
  std::string url;
  MissingScheme missing;
  bool parses;
  UrlOrigin origin;
};

// Names the case in test output.
void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.name; }

class UrlOriginCase : public ::testing::TestWithParam<OriginCase> {};

TEST_P(UrlOriginCase, IsSchemeHostAndPortInLowerCase) {
  const OriginCase& c = GetParam();
  UrlOrigin origin;
  // Refusal is an expected result too, so the outcome is compared first and the fields are read
  // only after a success.
  ASSERT_EQ(c.parses, urlOrigin(c.url, c.missing, origin));
  if (!c.parses) return;
  EXPECT_EQ(c.origin.scheme, origin.scheme);
  EXPECT_EQ(c.origin.host, origin.host);
  EXPECT_EQ(c.origin.port, origin.port);
}

// An absent port is filled in from the scheme, 443 for https, and an IPv6 host keeps its brackets.
// The name field becomes part of the test name, so it must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Urls, UrlOriginCase,
    ::testing::Values(
        OriginCase{"NamedPort",
                   "HTTPS://Agent.Test:8443/a?b",
                   MissingScheme::Refused,
                   true,
                   {"https", "agent.test", "8443"}},
        OriginCase{"DefaultPort",
                   "https://agent.test/a",
                   MissingScheme::Refused,
                   true,
                   {"https", "agent.test", "443"}},
        OriginCase{
            "Ipv6", "https://[::1]:9/a", MissingScheme::Refused, true, {"https", "[::1]", "9"}},
        OriginCase{"NoSchemeRefused", "agent.test:8443/a", MissingScheme::Refused, false, {}},
        OriginCase{"NoSchemeHttps",
                   "agent.test/a",
                   MissingScheme::Https,
                   true,
                   {"https", "agent.test", "443"}},
        OriginCase{"NoSchemeGuessed",
                   "10.0.0.5:8080/a",
                   MissingScheme::Guessed,
                   true,
                   {"http", "10.0.0.5", "8080"}},
        OriginCase{"NoHost", "/corvanta/x", MissingScheme::Https, false, {}}),
    [](const ::testing::TestParamInfo<OriginCase>& info) { return std::string(info.param.name); });

TEST(UrlOrigin, ARedirectIsReadRelativeToTheUrlItComesFrom) {
  const std::string base = "https://agent.test:8443/corvanta/a/b?x=1";
  // A relative "c" replaces the last path segment and drops the query: /corvanta/a/b?x=1 gives
  // /corvanta/a/c. A leading double slash keeps only the scheme of the base, so port 8443 is not
  // carried over.
  const std::pair<const char*, const char*> cases[] = {
      {"/other", "https://agent.test:8443/other"},
      {"c", "https://agent.test:8443/corvanta/a/c"},
      {"//elsewhere.test/x", "https://elsewhere.test/x"},
      {"https://elsewhere.test:1/y", "https://elsewhere.test:1/y"},
  };
  for (const auto& c : cases) {
    std::string target;
    ASSERT_TRUE(redirectTarget(base, c.first, target)) << c.first;
    EXPECT_EQ(c.second, target) << c.first;
  }
  std::string target;
  EXPECT_FALSE(redirectTarget("not a url", "/x", target));
}

}  // namespace
