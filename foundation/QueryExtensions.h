#pragma once

#include "platform/core/Url.h"

#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// The text percent-encoded with the URL-query-allowed set; nothing for text that is not UTF-8.
std::optional<std::string> queryEncoded(std::string_view text);

// The value of the first query item named exactly `name`, in `urlText` when given, else in
// `url`. Nothing when the text makes no URL, or no item of that name has a value.
std::optional<std::string> queryItemValue(const platform::Url& url, std::string_view name,
                                          std::optional<std::string_view> urlText = std::nullopt);

} // namespace harrowmere
