#pragma once

#include "platform/core/Settings.h"
#include "platform/net/HttpRequest.h"

namespace harrowmere {

// Whole-request deadlines, in seconds, besides the time-out of a request that moves no data:
// an answer that trickles in a byte at a time would otherwise never end.
//   "configuration.deadline"  the configuration; default 120
//   "picture.deadline"        a picture, or a JSON snippet page of the configuration; default 60
inline constexpr platform::Setting configurationDeadlineSetting{"configuration.deadline", "120"};
inline constexpr platform::Setting pictureDeadlineSetting{"picture.deadline", "60"};

// The setting's seconds; its default when it is not a positive number.
double deadlineSeconds(const platform::Setting& setting);

// Gives `request` the deadline that `setting` names.
void applyDeadline(platform::net::HttpRequest& request, const platform::Setting& setting);

} // namespace harrowmere
