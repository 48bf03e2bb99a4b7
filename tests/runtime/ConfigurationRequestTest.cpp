#include "runtime/ConfigurationRequest.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

struct RequestCase {
    const char* dataURL;
    const char* endpoint;
    std::optional<std::string> body;
};

TEST(ConfigurationRequestTest, EndpointAndBodyComeFromTheDataURL) {
    const RequestCase cases[] = {
        {"http://apps.example/Desktop/Scripts/v2/api/?command=getAppData&appid=KWPZMGHVQ2LDSYCXFBJR",
         "http://apps.example/Desktop/Scripts/v2/api2/", "command=getAppData&appid=KWPZMGHVQ2LDSYCXFBJR"},
        // Every "api" is rewritten, the host's and each path segment's, but not the query's.
        {"http://api.example/api/x/api?command=api&appid=1", "http://api2.example/api2/x/api2",
         "command=api&appid=1"},
        // No query: the whole text is the endpoint and there is no body.
        {"http://apps.example/config", "http://apps.example/config", std::nullopt},
        {"http://apps.example/c?command=getAppData", "http://apps.example/c", std::nullopt},
        {"http://apps.example/c?appid=7", "http://apps.example/c", std::nullopt},
        // Values are form-encoded, so a replaced data URL cannot add fields.
        {"http://apps.example/c?command=get%26x%3Dy&appid=a%20b~-._", "http://apps.example/c",
         "command=get%26x%3Dy&appid=a%20b~-._"},
        {"http://apps.example/c?appid=first&command=c%C3%A9&appid=second", "http://apps.example/c",
         "command=c%C3%A9&appid=first"},
        // The endpoint is percent-encoded for a query: blanks become %20, escapes are escaped.
        {"http://apps.example/my app/%41?command=c&appid=1", "http://apps.example/my%20app/%2541",
         std::nullopt},
    };
    for (const auto& [dataURL, endpoint, body] : cases) {
        const auto request = configurationRequest(dataURL);
        ASSERT_TRUE(request.has_value()) << dataURL;
        EXPECT_EQ(request->url, platform::Url::fromString(endpoint)) << dataURL;
        EXPECT_EQ(request->body, body) << dataURL;
    }
}

TEST(ConfigurationRequestTest, TheRequestIsAFreshFormPost) {
    const auto request = configurationRequest("https://apps.example/api/?command=getAppData&appid=X");
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, platform::net::HttpMethod::post);
    EXPECT_EQ(request->headers.value("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(request->cachePolicy, platform::net::CachePolicy::reloadIgnoringCacheData);
    EXPECT_EQ(request->timeoutSeconds, 60);
    EXPECT_TRUE(request->validateStatus);
}

TEST(ConfigurationRequestTest, AnAddressThatMakesNoEndpointGivesNoRequest) {
    for (const char* dataURL :
         {"", "?command=a&appid=b", "apps.example/api", "http://", "http://[::1/x", "\xff\xfe://host/"}) {
        EXPECT_EQ(configurationRequest(dataURL), std::nullopt) << dataURL;
    }
}

} // namespace
} // namespace harrowmere
