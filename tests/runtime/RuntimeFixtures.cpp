#include "tests/runtime/RuntimeFixtures.h"

#include "platform/core/JsonParser.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace harrowmere::testing {

std::string fixtureText(std::string_view name, std::string_view baseUrl) {
    std::ifstream file(std::string(HARROWMERE_SOURCE_DIR) + "/tests/fixtures/runtime/" + std::string(name));
    EXPECT_TRUE(file) << name;
    std::ostringstream contents;
    contents << file.rdbuf();
    std::string text = contents.str();
    constexpr std::string_view placeholder = "{{base}}";
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + baseUrl.size())) {
        text.replace(at, placeholder.size(), baseUrl);
    }
    return text;
}

std::shared_ptr<const platform::Json> fixtureJson(std::string_view name, std::string_view baseUrl) {
    auto parsed = platform::parseJson(fixtureText(name, baseUrl));
    EXPECT_TRUE(parsed.ok()) << name << ": " << (parsed.ok() ? "" : parsed.error());
    return std::make_shared<const platform::Json>(parsed.ok() ? std::move(parsed).value() : platform::Json());
}

} // namespace harrowmere::testing
