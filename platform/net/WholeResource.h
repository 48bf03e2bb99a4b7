#pragma once

#include "platform/core/Url.h"
#include "platform/net/HttpResult.h"

#include <string>

namespace platform::net {

// Everything at a file URL or an http(s) URL, read while the calling thread waits. An HTTP
// answer outside 200 to 299 is a failure: its body is an error page, not the resource.
HttpResult<std::string> readWholeResource(const Url& url);

} // namespace platform::net
