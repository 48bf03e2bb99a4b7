#pragma once

#include "platform/web/UserContentController.h"

#include <memory>

namespace platform::web {

// What a web view is made with; web views made from one configuration share its controller.
struct WebViewConfiguration {
    std::shared_ptr<UserContentController> userContentController = std::make_shared<UserContentController>();
};

} // namespace platform::web
