#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::ui {
class NavigationController;
}

namespace harrowmere {

// The address a post's page opens at: "http:" in front only when the site's address has no
// scheme of its own ("//host/path").
std::string postPageAddress(std::string_view postingURL);

// Pushes the web screen on the post's page, with a share button, animated; nothing without a
// navigation controller.
void openPostPage(const std::shared_ptr<platform::ui::NavigationController>& navigation,
                  std::string_view postingURL);

} // namespace harrowmere
