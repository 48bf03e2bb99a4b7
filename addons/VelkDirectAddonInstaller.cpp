/*
 * Takes an add-on address from the screen's variables and ends by offering the file to the user
 * through the platform's options menu. perform shows a busy overlay, then either offers a bundled
 * asset at once or starts a download whose answer arrives in handleDownloadResponse. Both ways to
 * a file meet in offerAddOnFile. The overlay is shared by all these steps, and every ending, good
 * or bad, has to remove it.
 */
#include "addons/VelkDirectAddonInstaller.h"

#include "addons/AddOnURL.h"
#include "addons/SavedFileAlert.h"
#include "addons/VelkFileManager.h"
#include "foundation/UI.h"
#include "foundation/VelkAlertView.h"
#include "foundation/VelkNavigationController.h"
#include "foundation/VelkViewController.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/SharedFromThis.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/DocumentInteractionController.h"
#include "runtime/DocumentsDirectory.h"
#include "runtime/VelkResourceHandler.h"

namespace harrowmere {

void VelkDirectAddonInstaller::removeOverlay() {
    downloaderView->removeFromSuperview();
    actInd->removeFromSuperview();
}

void VelkDirectAddonInstaller::perform() {
    downloaderView->setBackgroundColor(platform::graphics::colors::gray);
    downloaderView->setAlpha(0.5);
    // Without a navigation controller no overlay is shown, but the address is still checked and a
    // download can still start.
    if (rootNav != nullptr) {
        const auto size = rootNav->view()->frame().size;
        // On a view of 400 by 800 the box is 100 by 120 at (150, 240), which centres it
        // horizontally.
        const platform::graphics::Rect box{{0.375 * size.width, 0.3 * size.height},
                                           {0.25 * size.width, 0.15 * size.height}};
        downloaderView->setFrame(box);
        downloaderView->layer().setCornerRadius(3);
        actInd->setFrame(box);
        actInd->startAnimating();
        if (const auto visible = rootNav->visibleViewController()) {
            visible->view()->addSubview(downloaderView);
            // The indicator is added after the panel so that it lies on top of it and is not
            // dimmed by the panel's half transparency.
            visible->view()->addSubview(actInd);
        }
    }
    const auto text = jsonVars ? platform::jsonText(*jsonVars, "addonURL") : std::nullopt;
    const auto address = AddOnURL::make(text.value_or(""));
    if (!address) {
        removeOverlay();
        VelkAlertView::make("Add on URL invalid or not found", std::nullopt)->show();
        return;
    }
    // An address that matches a bundled asset is offered straight away and needs no network.
    if (const auto bundled = VelkResourceHandler::bundleAssetURL(address->url)) {
        offerAddOnFile(*bundled);
        return;
    }
    downloadAddOn(address->url, address->fileName);
}

void VelkDirectAddonInstaller::downloadAddOn(const platform::Url& address, const std::string& fileName) {
    platform::consoleLine("started download");
    auto request = platform::net::HttpRequest::get(address.absoluteString());
    // An error page is not an add-on: only a 2xx answer is saved and offered.
    request.validateStatus = true;
    const platform::Url destination = documentsDirectoryURL().appendingPathComponent(fileName);
    // The callback holds a shared reference, which keeps the installer alive until the answer
    // comes. The installer itself must therefore be owned by a shared pointer. A file left at the
    // destination by an earlier download is replaced.
    platform::net::HttpClient::shared().download(
        std::move(request),
        {.file = pathOf(destination), .removePreviousFile = true, .createIntermediateDirectories = true},
        [self = platform::sharedFrom(*this),
         destination](platform::net::HttpResult<std::filesystem::path> result) {
            self->handleDownloadResponse(destination, result);
        });
}

void VelkDirectAddonInstaller::handleDownloadResponse(
    const platform::Url& destinationURL, const platform::Result<std::filesystem::path>& downloaded) {
    if (downloaded) {
        offerAddOnFile(destinationURL);
        return;
    }
    platform::consoleLine("Could Not Download MCPack " + downloaded.error().message());
    // Success removes the overlay in offerAddOnFile; a failure never gets there, so it is removed
    // here.
    removeOverlay();
    auto alert = std::make_shared<platform::ui::AlertController>(
        "Donwnload Failed", "Could Not Download MCPack", platform::ui::AlertControllerStyle::Alert);
    alert->addAction(
        std::make_shared<platform::ui::AlertAction>("OK", platform::ui::AlertActionStyle::Default));
    // Shown over whatever is on screen by now, not only over the screen that started it.
    if (const auto top = UI::topViewController()) {
        top->present(alert, true);
    }
}

void VelkDirectAddonInstaller::offerAddOnFile(const platform::Url& file) {
    removeOverlay();
    // The visible screen is asked for again, as the user may have moved on during a download. If
    // it is not a VelkViewController, no menu appears and the file stays where it is.
    const auto screen = rootNav != nullptr
                            ? std::dynamic_pointer_cast<VelkViewController>(rootNav->visibleViewController())
                            : nullptr;
    if (screen == nullptr) {
        return;
    }
    // The screen keeps the controller, so it outlives this call while the menu is open.
    screen->setDocumentController(std::make_shared<platform::ui::DocumentInteractionController>(file));
    // The last offer is read only after the menu was presented, and the alert names the copy in
    // the outbox, not the file passed in.
    if (screen->documentController()->presentOptionsMenu({}, screen->view(), true)) {
        showSavedFileAlert("Installed", screen->documentController()->lastOffer()->outboxCopy);
    }
}

} // namespace harrowmere
