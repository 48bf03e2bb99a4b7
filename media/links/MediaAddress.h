#pragma once

#include "platform/core/Url.h"

namespace harrowmere {

// An http or https address with a host: the only kind of outside address that the media
// features hand to a player or a download.
bool isWebAddress(const platform::Url& url);

// What a player may open: a web address, or a file inside the application's bundle or home
// once links are followed.
bool isPlayableMediaAddress(const platform::Url& url);

} // namespace harrowmere
