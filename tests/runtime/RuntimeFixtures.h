#pragma once

#include "platform/core/JsonAccess.h"

#include <memory>
#include <string>
#include <string_view>

namespace harrowmere::fixtures {

// The text of tests/fixtures/runtime/<name>, with every "{{base}}" replaced by `baseUrl`.
std::string fixtureText(std::string_view name, std::string_view baseUrl = "");
// The same, parsed; fails the test when it does not parse.
std::shared_ptr<const platform::Json> fixtureJson(std::string_view name, std::string_view baseUrl = "");

} // namespace harrowmere::fixtures
