#pragma once

#include "platform/ui/views/ImageView.h"

#include <memory>
#include <string_view>

namespace harrowmere {

// Starts loading a tutorial page's picture from the URL text, query-encoded, off the main
// thread. While it loads, a dimmed square with a white spinner sits in the middle of an overlay
// of the page's size (a page that changes size gives the overlay its new bounds);
// it goes when the loader reports. A text that makes no URL loads nothing and, when
// `spinnerWithoutURL`, leaves the spinner turning.
void loadTutorialPageImage(const std::shared_ptr<platform::ui::ImageView>& page, std::string_view urlText,
                           bool spinnerWithoutURL);

} // namespace harrowmere
