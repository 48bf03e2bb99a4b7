#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/net/HttpResult.h"
#include "platform/net/internal/Transfer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The body's bytes as they came.
HttpResult<std::string> dataResult(TransferOutcome outcome);
// The body parsed as JSON, a bare value at the top allowed; an empty body is not JSON.
HttpResult<Json> jsonResult(TransferOutcome outcome);
// The body as UTF-8 text, read in the charset the answer names (textOf).
HttpResult<std::string> textResult(TransferOutcome outcome);
// The placed file of a download.
HttpResult<std::filesystem::path> fileResult(TransferOutcome outcome);

// Text in the charset of `contentType`'s "charset" parameter; without one, UTF-8 when the
// bytes are valid UTF-8 and ISO Latin 1 otherwise. Nothing when the bytes are not valid in
// the named charset or the charset is unknown.
std::optional<std::string> textOf(std::string_view body, std::string_view contentType);

} // namespace platform::net
