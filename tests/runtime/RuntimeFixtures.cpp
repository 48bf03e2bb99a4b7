/*
 * Loads fixture files from the source tree for the tests, as text or as a shared parsed document.
 * JSON goes through the text function first, so placeholders are filled in before parsing. A
 * missing file or a parse error is recorded as a test failure, but the caller still gets an empty
 * text or a default document.
 */
#include "tests/runtime/RuntimeFixtures.h"

#include "platform/core/FileContents.h"
#include "platform/core/JsonParser.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {

std::string fixtureText(std::string_view name, std::string_view baseUrl) {
    auto contents = platform::readFileContents(std::filesystem::path(HARROWMERE_SOURCE_DIR) /
                                               "tests/fixtures/runtime" / name);
    EXPECT_TRUE(contents) << name;
    std::string text = contents.value_or("");
    constexpr std::string_view placeholder = "{{base}}";
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + baseUrl.size())) {
        // The search resumes behind the inserted text, so a base URL that itself contains the
        // placeholder is not expanded again and the loop ends.
        text.replace(at, placeholder.size(), baseUrl);
    }
    return text;
}

std::shared_ptr<const platform::Json> fixtureJson(std::string_view name, std::string_view baseUrl) {
    auto parsed = platform::parseJson(fixtureText(name, baseUrl));
    EXPECT_TRUE(parsed.ok()) << name << ": " << (parsed.ok() ? "" : parsed.error().message());
    return std::make_shared<const platform::Json>(parsed.ok() ? std::move(parsed).value() : platform::Json());
}

} // namespace harrowmere::fixtures
