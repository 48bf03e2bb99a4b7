#pragma once

#include "foundation/VelkViewController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <string>

namespace harrowmere {

// The add-on detail screen. Its downloads were never brought up to date, so on loading it only
// asks, in a notice, whether anyone still uses it.
class AddOnDetailViewController : public VelkViewController {
public:
    std::string addonTitle, addonTitle2, addOnURL, addOnURL2, addonDescription, addImageURL,
        installButtonText, installButtonTextColor, installButtonBackgroundColor, installButton2Text,
        installButton2TextColor, installButton2BackgroundColor;
    std::shared_ptr<platform::ui::ImageView> addonImageView = std::make_shared<platform::ui::ImageView>();
    std::shared_ptr<platform::ui::Label> addonDescriptionLabel = std::make_shared<platform::ui::Label>();
    std::shared_ptr<platform::ui::Button> firstButton = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::Button> secondButton = std::make_shared<platform::ui::Button>();

    void viewDidLoad() override;
};

} // namespace harrowmere
