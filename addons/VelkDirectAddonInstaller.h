#pragma once

#include "platform/core/Result.h"
#include "platform/core/Url.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "runtime/TeskAction.h"

#include <filesystem>
#include <memory>

namespace harrowmere {

// The action behind "Quor_directAddonInstaller": fetches one add-on archive into the documents
// folder (or takes the application bundle's copy) and offers it to the game through the
// open-in menu.
class VelkDirectAddonInstaller : public TeskAction {
public:
    std::shared_ptr<platform::ui::View> downloaderView = std::make_shared<platform::ui::View>();
    std::shared_ptr<platform::ui::ActivityIndicatorView> actInd =
        std::make_shared<platform::ui::ActivityIndicatorView>(platform::ui::ActivityIndicatorViewStyle::Gray);

    void perform() override;
    void offerAddOnFile(const platform::Url& file);
    void downloadAddOn(const platform::Url& address, const std::string& fileName);
    void handleDownloadResponse(const platform::Url& destinationURL,
                                const platform::Result<std::filesystem::path>& downloaded);

private:
    void removeOverlay();
};

} // namespace harrowmere
