/*
 * Runs the browser screen, whose main path goes from viewDidLoad through loadAddOn. A deeper level
 * lists its folder at once; the first level looks for the add-on as an unpacked folder, then in
 * the app bundle, then on the network. The copied and the downloaded archive meet in unpackAddOn,
 * which sets up the list after a short delay. The screens share one VelkFileManager, which holds
 * the current folder, the export root and the colours, so each screen that leaves must take its
 * own folder off the current path again.
 */
#include "addons/AddOnBrowserViewController.h"

#include "addons/AddOnFileNames.h"
#include "addons/AddOnURL.h"
#include "addons/FileBrowserLayout.h"
#include "addons/LeavingNavigation.h"
#include "addons/VelkFileManager.h"
#include "foundation/HexColor.h"
#include "foundation/VelkAlertView.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/DocumentsDirectory.h"
#include "runtime/VelkResourceHandler.h"

namespace harrowmere {
namespace {

// The list waits this long after unpacking, whether or not the unpacking worked.
constexpr double listDelayAfterUnpacking = 0.5;
constexpr const char* unpackFailureText = "Add On Could Not Be Unpacked";

} // namespace

// Callbacks that may outlive the screen turn this into a weak pointer; the download callback holds
// it strongly.
std::shared_ptr<AddOnBrowserViewController> AddOnBrowserViewController::self() {
    return platform::sharedFrom(*this);
}

// A table that does not exist yet counts as empty, so this may be asked before loadView has run.
bool AddOnBrowserViewController::isEmpty() {
    return fileBrowserTable == nullptr || fileBrowserTable->numberOfRowsInSection(0) == 0;
}

// Fills fileBrowserTable and fileBrowserEmptyLabel, which the methods below use without a null
// check.
void AddOnBrowserViewController::loadView() {
    loadFileBrowserScene(*this);
}

// The base screen sets bar buttons of its own at several points of its life; the export button
// is put back around each of them.
void AddOnBrowserViewController::installExportButton() {
    // The button hangs on this screen's own navigation item, so a strong capture would form a
    // cycle and keep the screen alive. A tap that comes after the screen is gone does nothing.
    navigationItem()->setRightBarButtonItem(std::make_shared<platform::ui::BarButtonItem>(
        platform::ui::SystemItem::Action, [weakSelf = std::weak_ptr(self())](platform::ui::BarButtonItem&) {
            if (const auto browser = weakSelf.lock()) {
                browser->addButtonTapped();
            }
        }));
}

// The title is read after loadAddOn, because that call may move the current folder to the add-on's
// own.
void AddOnBrowserViewController::viewDidLoad() {
    installExportButton();
    VelkViewController::viewDidLoad();
    loadAddOn();
    setTitle(VelkFileManager::shared().currentDir().lastPathComponent());
    installExportButton();
}

void AddOnBrowserViewController::viewWillAppear(bool animated) {
    installExportButton();
    VelkViewController::viewWillAppear(animated);
    fileBrowserTable->reloadData();
    installExportButton();
}

void AddOnBrowserViewController::viewDidAppear(bool animated) {
    installExportButton();
    VelkViewController::viewDidAppear(animated);
    fileBrowserTable->reloadData();
    installExportButton();
}

void AddOnBrowserViewController::viewWillLayoutSubviews() {
    installExportButton();
    VelkViewController::viewWillLayoutSubviews();
    installExportButton();
}

void AddOnBrowserViewController::viewWillDisappear(bool animated) {
    installExportButton();
    VelkViewController::viewWillDisappear(animated);
    // This method also runs when a deeper level covers the screen, and then the current folder
    // must stay. Only a screen that really leaves takes off one component: from "Documents/Pack"
    // the path goes back to "Documents".
    if (isLeavingItsNavigationStack(*this)) {
        VelkFileManager::shared().deleteLastPathComponentOfCurrentDir();
    }
    installExportButton();
}

std::optional<std::string> AddOnBrowserViewController::setting(std::string_view key) const {
    return screenData()->jsonVars ? platform::jsonText(*screenData()->jsonVars, key) : std::nullopt;
}

void AddOnBrowserViewController::showAlert(const std::string& title, std::optional<std::string> message) {
    VelkAlertView::make(title, std::move(message))->show();
}

void AddOnBrowserViewController::showUnpackFailure() {
    showAlert(unpackFailureText, "The archive is damaged or holds files that cannot be unpacked safely.");
}

// Copies the configuration into the shared file manager. A missing "assetColor" or "textColor"
// leaves the earlier value standing. It needs the empty label, so loadView must have run.
void AddOnBrowserViewController::applySettings() {
    auto& files = VelkFileManager::shared();
    if (const auto accent = setting("assetColor")) {
        files.assetColor = initWithHexString(*accent);
    }
    if (const auto text = setting("textColor")) {
        files.textColor = initWithHexString(*text);
        fileBrowserEmptyLabel->setTextColor(*files.textColor);
    }
    files.backgroundColor = backgroundColor();
    files.jsonVars = screenData()->jsonVars;
    // The row colour is written on each load, so without "bgColor" it turns white instead of
    // keeping an earlier value.
    const auto rows = setting("bgColor");
    files.rowColor = rows ? initWithHexString(*rows) : platform::graphics::colors::white;
}

void AddOnBrowserViewController::loadAddOn() {
    applySettings();
    if (!isInitialPluginLaunch) {
        setUpTable();
        return;
    }
    // Until this add-on lies unpacked there is no root to export, not even an earlier add-on's.
    VelkFileManager::shared().rootURL.reset();
    const auto address = setting("addOnURL");
    if (!address) {
        showAlert("No Add On URL!");
        return;
    }
    // The test reads the end of the raw text, so "Pack.mcpack" passes while "Pack.mcpack?v=1" is
    // refused.
    if (!hasFileExtension("mcpack", *address) && !hasFileExtension("mcaddon", *address)) {
        showAlert("Must have .mcpack/mcaddon extension!");
        return;
    }
    auto& files = VelkFileManager::shared();
    // Must be set before unpackAddOn, which hands its opposite to unzipItem. For
    // ".../Pack.mcaddon" it is true, the archive becomes "Pack.mcaddon" and the folder looked for
    // is "Pack".
    files.isMCAddOn = hasFileExtension("mcaddon", *address);
    const auto addOn = AddOnURL::make(*address);
    if (!addOn) {
        showAlert("Not a valid Add On URL!");
        return;
    }
    const platform::Url folder = documentsDirectoryURL().appendingPathComponent(addOn->name);
    // A folder of that name counts as the unpacked add-on, so nothing is copied or fetched a
    // second time.
    if (platform::files::itemExists(pathOf(folder))) {
        files.rootURL = folder;
        files.setCurrentDir(folder);
        setUpTable();
        return;
    }
    const std::string archiveName = addOn->name + (files.isMCAddOn ? ".mcaddon" : ".mcpack");
    const platform::Url archive = documentsDirectoryURL().appendingPathComponent(archiveName);
    if (const auto bundled = VelkResourceHandler::bundleAssetURL(addOn->url)) {
        // The bundle cannot be written, so its copy is unpacked from the documents folder.
        files.deleteItem(archive);
        if (const auto copied = platform::files::copyItem(pathOf(*bundled), pathOf(archive)); !copied) {
            platform::consoleLine("VelkFileManager move files failed " +
                                  platform::fileErrorDescription(copied.error()));
            return;
        }
        unpackAddOn(archive);
        return;
    }
    startDownload(addOn->url, archive);
}

void AddOnBrowserViewController::startDownload(const platform::Url& addOnURL,
                                               const platform::Url& destinationURL) {
    downloaderView = std::make_shared<VelkDownloaderView>();
    view()->addSubview(downloaderView);
    downloaderView->downloadState();
    auto request = platform::net::HttpRequest::get(addOnURL);
    // An error page is not an add-on: only a 2xx answer is saved.
    request.validateStatus = true;
    // The callback owns the screen, so it stays alive until the answer has been handled.
    platform::net::HttpClient::shared().download(
        std::move(request), {.file = pathOf(destinationURL), .removePreviousFile = true},
        [browser = self(), destinationURL](platform::net::HttpResult<std::filesystem::path> result) {
            browser->handleDownload(destinationURL, result);
        });
}

// Unpacks from destinationURL, the path the request was told to write to, and uses the result only
// to tell success from failure.
void AddOnBrowserViewController::handleDownload(const platform::Url& destinationURL,
                                                const platform::Result<std::filesystem::path>& downloaded) {
    if (downloaded) {
        unpackAddOn(destinationURL);
        return;
    }
    platform::logErrorAtLine(*this, "startDownload(addOnURL:destinationURL:)", 156,
                             " " + downloaded.error().message());
    if (downloaderView != nullptr) {
        downloaderView->failedState("Add On Download Failed");
    }
}

// Taking the stem undoes the extension that loadAddOn added: "Pack.mcaddon" gives "Pack", the
// archive becomes "Pack.zip", and "Pack" is also the folder looked for after unpacking.
void AddOnBrowserViewController::unpackAddOn(const platform::Url& archive) {
    auto& files = VelkFileManager::shared();
    const std::string name = pathOf(archive).stem().string();
    const auto zip = files.renameItem(archive, name + ".zip");
    if (!zip) {
        return;
    }
    const bool unpacked = files.unzipItem(*zip, !files.isMCAddOn);
    // An add-on copied from the bundle has no downloader view unless an earlier download made one.
    if (downloaderView != nullptr) {
        if (unpacked) {
            downloaderView->finishState();
        } else {
            downloaderView->failedState(unpackFailureText);
        }
    }
    if (!unpacked) {
        showUnpackFailure();
    }
    // The disk decides here, not `unpacked`: if the folder is there after a failed unpacking, it
    // is still opened. The root is set after the current folder has moved, so both name the
    // add-on's folder.
    if (platform::files::itemExists(pathOf(files.currentDir()) / name)) {
        files.appendToCurrentDir(name);
        files.rootURL = files.currentDir();
    } else {
        // Without its folder there is no add-on to export, least of all the folder around it.
        files.rootURL.reset();
    }
    // Runs after a failure too. If the screen is gone by then, nothing happens.
    platform::RunLoop::main().postAfter(listDelayAfterUnpacking, [weakSelf = std::weak_ptr(self())] {
        if (const auto browser = weakSelf.lock()) {
            browser->setUpTable();
        }
    });
    fileBrowserEmptyLabel->setHidden(true);
}

} // namespace harrowmere
