#pragma once

#include "platform/core/Url.h"

namespace harrowmere {

// An http or https address with a host: the only kind of outside address that the media
// features hand to a player or a download.
bool isWebAddress(const platform::Url& url);

} // namespace harrowmere
