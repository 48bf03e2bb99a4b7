// The add-on browser's list: rows, what a tap on each kind does, deletion and the export.
#include "addons/AddOnBrowserViewController.h"
#include "addons/AddOnFileNames.h"
#include "addons/AddOnImages.h"
#include "addons/AddOnURL.h"
#include "addons/FileBrowserLayout.h"
#include "addons/FileExplorerCell.h"
#include "addons/PackRenewal.h"
#include "addons/SavedFileAlert.h"
#include "addons/VelkFileManager.h"
#include "addons/VelkImageSwapper.h"
#include "addons/VelkJSONExplorer.h"
#include "addons/VelkJSONExplorerViewController.h"
#include "foundation/AssetImage.h"
#include "foundation/ColorSelectorLayout.h"
#include "foundation/ImageViewLoading.h"
#include "foundation/VelkAlertView.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/DocumentInteractionController.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/views/NavigationBar.h"
#include "runtime/DocumentsDirectory.h"
#include "runtime/VelkHelper.h"

namespace harrowmere {
namespace {

// Seconds between taking a row out of the table and re-reading the folder, so that the
// cross-dissolve of reloadTable does not start in the same moment as the row's own removal
// animation.
constexpr double reloadDelayAfterDeletion = 0.4;

} // namespace

// Lists the shared current directory without animation and settles the empty label. When the
// directory can't be read, the method leaves the earlier names, the table and the label as they
// were, so a failed read does not look like an empty folder.
void AddOnBrowserViewController::setUpTable() {
    auto names = VelkFileManager::shared().contentsOfDirectory(VelkFileManager::shared().currentDir());
    if (!names) {
        return;
    }
    filesAtDir = std::move(*names);
    fileBrowserTable->reloadData();
    fileBrowserEmptyLabel->setHidden(!isEmpty());
}

// The animated counterpart of setUpTable. The new names are stored before the transition starts,
// because the block only tells the table to ask again, and the row count and cells then come from
// filesAtDir. The block holds the table itself, not the controller.
void AddOnBrowserViewController::reloadTable() {
    auto names = VelkFileManager::shared().contentsOfDirectory(VelkFileManager::shared().currentDir());
    if (!names) {
        return;
    }
    filesAtDir = std::move(*names);
    platform::ui::transition(*fileBrowserTable, 0.5, platform::ui::ViewTransitionKind::CrossDissolve, {},
                             [table = fileBrowserTable] { table->reloadData(); });
}

// filesAtDir alone decides the row count. Whatever changes it must also update the table, or the
// index lookups in the row methods stop matching what is on screen.
int AddOnBrowserViewController::numberOfRowsInSection(platform::ui::TableView&, int /*section*/) {
    return static_cast<int>(filesAtDir.size());
}

std::optional<double> AddOnBrowserViewController::heightForRowAt(platform::ui::TableView&,
                                                                 const platform::ui::IndexPath&) {
    return VelkHelper::isIpad() ? 95 : 75;
}

// Picks a row's picture by file type. JSON files and the fallback use an icon address from the
// screen's JSON variables, while a PNG shows its own content, read from disk on each call, so
// reloading the table is enough to show a replaced picture.
void AddOnBrowserViewController::setRowIcon(const std::shared_ptr<platform::ui::ImageView>& view,
                                            const std::string& name) {
    // The bundled asset is used when there are no JSON variables, when the key has no text, or
    // when the text is no valid URL. Otherwise the image arrives asynchronously.
    const auto remoteIcon = [&](std::string_view key, std::string_view asset) {
        const auto text =
            screenData()->jsonVars ? platform::jsonText(*screenData()->jsonVars, key) : std::nullopt;
        const auto url = text ? platform::Url::fromString(*text) : std::nullopt;
        if (url) {
            velk_setImageAsync(view, *url);
        } else {
            view->setImage(assetImage(asset));
        }
    };
    if (hasFileExtension("json", name)) {
        remoteIcon("jsonIconURL", "JsonIcon");
        return;
    }
    if (hasFileExtension("png", name)) {
        // A PNG that can't be loaded does not return here; it falls through to the generic icon
        // below.
        if (auto picture = imageAtPath(pathOf(VelkFileManager::shared().currentDir()) / name)) {
            view->setImage(std::move(picture));
            view->setContentMode(platform::ui::ContentMode::scaleAspectFill);
            return;
        }
    }
    // Cells are reused, so the view may still carry the fill mode of a picture shown earlier.
    // Without this reset the generic icon would be cropped like a photo.
    view->setContentMode(platform::ui::ContentMode::scaleAspectFit);
    remoteIcon("fileIconURL", "FolderIcon");
}

std::shared_ptr<platform::ui::TableViewCell>
AddOnBrowserViewController::cellForRowAt(platform::ui::TableView& table,
                                         const platform::ui::IndexPath& indexPath) {
    // The static cast does no check, so the reuse identifier has to be registered for
    // FileExplorerCell and nothing else.
    auto cell = std::static_pointer_cast<FileExplorerCell>(
        table.dequeueReusableCell(FileExplorerCell::reuseIdentifier, indexPath));
    const auto& files = VelkFileManager::shared();
    const std::string& name = filesAtDir.at(static_cast<std::size_t>(indexPath.row));
    cell->cellLabel->setText(name);
    cell->cellLabel->setTextColor(files.textColor.value_or(platform::graphics::colors::black));
    cell->cellLabel->setFont(platform::graphics::Font::named("Avenir", VelkHelper::isIpad() ? 30 : 19));
    setRowIcon(cell->cellImage, name);
    if (files.rowColor) {
        cell->setBackgroundColor(*files.rowColor);
    }
    return cell;
}

// Uses the same extension test as the icons; a name that is neither PNG nor JSON gets the folder
// wording.
std::optional<std::string> AddOnBrowserViewController::titleForDeleteConfirmationButtonForRowAt(
    platform::ui::TableView&, const platform::ui::IndexPath& indexPath) {
    const std::string& name = filesAtDir.at(static_cast<std::size_t>(indexPath.row));
    if (hasFileExtension("png", name)) {
        return "Delete Image";
    }
    return hasFileExtension("json", name) ? "Delete JSON File" : "Delete Folder";
}

// Routes a tap by the name alone, without asking the disk. A name with no dot, such as "textures",
// opens a deeper level; "manifest.json" goes to the JSON explorer, "world.mcpack" is unpacked, and
// other dotted names, such as "icon.png", bring up the image sheet.
void AddOnBrowserViewController::didSelectRowAt(platform::ui::TableView& table,
                                                const platform::ui::IndexPath& indexPath) {
    const auto cell = std::dynamic_pointer_cast<FileExplorerCell>(table.cellForRowAt(indexPath));
    if (cell == nullptr || cell->cellLabel->text().empty()) {
        platform::logErrorAtLine(*this, "tableView(_:didSelectRowAt:)", 260, ".  Invalid Cell Type");
        return;
    }
    // A copy is taken on purpose: openPackArchive reloads the table while it still uses the name,
    // and a reload may give this label to another row.
    const std::string name = cell->cellLabel->text();
    if (name.find('.') == std::string::npos) {
        openFolder(name);
    } else if (hasFileExtension("json", name)) {
        openJsonFile(name);
    } else if (hasFileExtension("mcpack", name)) {
        openPackArchive(name);
    } else {
        presentImageViewerAlertWithCellAtIndexPath(indexPath);
    }
    setTriedToDisplayInterstitialCompletion(nullptr);
    loadInterstitial();
    table.deselectRow(indexPath, true);
}

// Pushes another browser for a subfolder. The directory is shared state, not a property of the
// level, so the path is extended before the push; the new browser's listing methods read whatever
// currentDir holds when they run.
void AddOnBrowserViewController::openFolder(const std::string& name) {
    auto level = std::dynamic_pointer_cast<AddOnBrowserViewController>(
        platform::ui::LayoutRegistry::shared().instantiateInitialViewController(fileBrowserStoryboard));
    level->isInitialPluginLaunch = false;
    level->setScreenData(screenData());
    VelkFileManager::shared().appendToCurrentDir(name);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(level, true);
    }
}

// Builds the explorer first and extends the current directory only once that has worked, so an
// unreadable file leaves the browser's path untouched.
void AddOnBrowserViewController::openJsonFile(const std::string& name) {
    auto& files = VelkFileManager::shared();
    const auto coordinator = VelkJSONExplorer::shared();
    auto explorer = coordinator->initExplorerAndGetViewControllerForJSONFileAtURL(
        files.currentDir().appendingPathComponent(name), self());
    if (explorer == nullptr) {
        showAlert("JSON File is in an unreadable format");
        return;
    }
    files.appendToCurrentDir(name);
    if (const auto navigation = navigationController()) {
        // The coordinator takes over as navigation delegate and remembers the one it displaced. If
        // it is already in place, the remembered delegate must stay: storing again would make the
        // coordinator its own predecessor and lose the real one. This is set before the push so
        // that the coordinator is told of it.
        if (navigation->delegate() != coordinator) {
            coordinator->navigationDelegate = navigation->delegate();
        }
        navigation->setDelegate(coordinator);
        navigation->pushViewController(explorer, true);
    }
}

// Offers replacing or editing the picture in a row. The name and URL are copied into the actions
// because they run later, when the row or the current directory may have changed. The controller
// is held weakly, so an open sheet does not keep the browser alive.
void AddOnBrowserViewController::presentImageViewerAlertWithCellAtIndexPath(
    const platform::ui::IndexPath& indexPath) {
    const std::string name = filesAtDir.at(static_cast<std::size_t>(indexPath.row));
    const platform::Url picture = VelkFileManager::shared().currentDir().appendingPathComponent(name);
    auto sheet = std::make_shared<platform::ui::AlertController>(
        "What would you like to do with this image?", std::nullopt,
        platform::ui::AlertControllerStyle::ActionSheet);
    const std::weak_ptr<AddOnBrowserViewController> weakSelf = self();
    sheet->addAction(std::make_shared<platform::ui::AlertAction>(
        "Replace with Camera Roll Image", platform::ui::AlertActionStyle::Default,
        [weakSelf, picture](platform::ui::AlertAction&) {
            const auto& swapper = VelkImageSwapper::sharedSwapper();
            swapper->path = picture;
            // The replacement keeps its file name, so the list needs no new directory read;
            // reloading makes setRowIcon load the picture from disk again.
            swapper->completion = [weakSelf](const platform::graphics::Image&) {
                if (const auto browser = weakSelf.lock()) {
                    browser->fileBrowserTable->reloadData();
                }
            };
            swapper->presentImagePicker();
            swapper->scaleToOriginalSize = true;
        }));
    sheet->addAction(std::make_shared<platform::ui::AlertAction>(
        "Edit Image", platform::ui::AlertActionStyle::Default, [weakSelf, name](platform::ui::AlertAction&) {
            const auto browser = weakSelf.lock();
            if (browser == nullptr) {
                return;
            }
            // The editor is given no path of its own. It reads the current directory as the image
            // to edit and save, and takes this component off again when it leaves the navigation
            // stack, so the append must come before the push.
            VelkFileManager::shared().appendToCurrentDir(name);
            if (const auto navigation = browser->navigationController()) {
                navigation->pushViewController(
                    platform::ui::LayoutRegistry::shared().instantiateInitialViewController(
                        imageEditorStoryboard),
                    true);
            }
        }));
    sheet->addAction(
        std::make_shared<platform::ui::AlertAction>("Cancel", platform::ui::AlertActionStyle::Cancel));
    const auto row = fileBrowserTable->rectForRow(indexPath);
    auto& popover = sheet->popoverPresentationController();
    popover.sourceView = view();
    if (VelkHelper::isIpad()) {
        // The row's rectangle is in the table's content coordinates, so the scroll offset is
        // subtracted to get a position on screen. With a row 95 high starting at 950 and the list
        // scrolled by 600, midY is 997.5, less 47.5 and 600 gives 350. The added width / 2.5 moves
        // the anchor to the right: 307.2 points in a view 768 wide.
        const auto offset = fileBrowserTable->contentOffset();
        popover.sourceRect = {{view()->frame().size.width / 2.5 + row.midX() - offset.x,
                               row.midY() - 0.5 * row.size.height - offset.y},
                              row.size};
    } else {
        popover.sourceRect = row;
    }
    present(sheet, true);
}

// Turns a pack into a folder and enters it: "world.mcpack" is renamed to "world.zip" and then
// unpacked. If the rename fails, nothing has changed on disk and the method ends without touching
// the list.
void AddOnBrowserViewController::openPackArchive(const std::string& name) {
    auto& files = VelkFileManager::shared();
    const std::string folder = std::filesystem::path(name).stem().string();
    const auto zip = files.renameItem(files.currentDir().appendingPathComponent(name), folder + ".zip");
    if (!zip) {
        return;
    }
    const bool unpacked = files.unzipItem(*zip, true);
    // The list is refreshed before the result is looked at, because the rename has already changed
    // the folder even when unpacking fails. It also leaves this level up to date for the user's
    // return.
    setUpTable();
    if (!unpacked) {
        showUnpackFailure();
        return;
    }
    // The folder inside the archive need not bear the archive's name. Only when an item with the
    // expected name exists is it opened; otherwise the user stays in the refreshed list.
    if (platform::files::itemExists(pathOf(files.currentDir()) / folder)) {
        openFolder(folder);
    }
}

// Deletes nothing itself. The editing style is ignored, and the row goes only when the user
// confirms; cancelling closes the row's editing state, which would otherwise stay open.
void AddOnBrowserViewController::commitEditingStyle(platform::ui::TableView&,
                                                    platform::ui::TableViewCellEditingStyle,
                                                    const platform::ui::IndexPath& indexPath) {
    auto warning = std::make_shared<platform::ui::AlertController>(
        "Warning", "Deleting files from your add-on may cause your add-on not to function properly on MCPE.",
        platform::ui::AlertControllerStyle::Alert);
    const std::weak_ptr<AddOnBrowserViewController> weakSelf = self();
    warning->addAction(std::make_shared<platform::ui::AlertAction>(
        "OK", platform::ui::AlertActionStyle::Default, [weakSelf, indexPath](platform::ui::AlertAction&) {
            if (const auto browser = weakSelf.lock()) {
                browser->deleteRow(indexPath);
            }
        }));
    warning->addAction(std::make_shared<platform::ui::AlertAction>(
        "Cancel", platform::ui::AlertActionStyle::Destructive, [weakSelf](platform::ui::AlertAction&) {
            if (const auto browser = weakSelf.lock()) {
                browser->fileBrowserTable->setEditing(false, true);
            }
        }));
    present(warning, true);
}

// Runs after the confirmation, so the index may be out of date by then; a missing cell or a row
// past the end of filesAtDir ends it quietly. The file's name comes from the cell's label, the
// position from the index path.
void AddOnBrowserViewController::deleteRow(const platform::ui::IndexPath& indexPath) {
    const auto cell = std::dynamic_pointer_cast<FileExplorerCell>(fileBrowserTable->cellForRowAt(indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (cell == nullptr || row >= filesAtDir.size()) {
        return;
    }
    auto& files = VelkFileManager::shared();
    // The disk comes first: if deletion fails, the list and table still describe the folder
    // correctly and only the editing state needs closing.
    if (!files.deleteItem(files.currentDir().appendingPathComponent(cell->cellLabel->text()))) {
        fileBrowserTable->setEditing(false, true);
        showAlert("The File Could Not Be Deleted");
        return;
    }
    // The name has to leave filesAtDir before the table removes the row, because the table checks
    // its row count against numberOfRowsInSection.
    filesAtDir.erase(filesAtDir.begin() + static_cast<std::ptrdiff_t>(row));
    fileBrowserTable->deleteRows({indexPath}, platform::ui::TableViewRowAnimation::Automatic);
    fileBrowserEmptyLabel->setHidden(!isEmpty());
    // Later the folder is read afresh, so the list ends up showing what is really on disk. The
    // weak reference lets the browser close during the wait.
    platform::RunLoop::main().postAfter(reloadDelayAfterDeletion, [weakSelf = std::weak_ptr(self())] {
        if (const auto browser = weakSelf.lock()) {
            browser->reloadTable();
        }
    });
}

// Locks the navigation bar while the list coasts. A drag that ends without coasting must not lock
// it, since scrollViewDidEndDecelerating, which unlocks it, would then not be called.
void AddOnBrowserViewController::scrollViewDidEndDragging(platform::ui::ScrollView&, bool willDecelerate) {
    if (willDecelerate && navigationController() != nullptr) {
        navigationController()->navigationBar()->setUserInteractionEnabled(false);
    }
}

void AddOnBrowserViewController::scrollViewDidEndDecelerating(platform::ui::ScrollView&) {
    if (navigationController() != nullptr) {
        navigationController()->navigationBar()->setUserInteractionEnabled(true);
    }
}

// The archive of the whole add-on, whichever level the export starts from.
std::optional<platform::Url> AddOnBrowserViewController::exportArchive(PackRenewal& renewal) {
    auto& files = VelkFileManager::shared();
    if (files.isMCAddOn) {
        // addButtonTapped has already made sure that rootURL is set for this kind of add-on;
        // another caller would have to do the same.
        const platform::Url root = *files.rootURL;
        const auto names = files.contentsOfDirectory(root);
        if (!names) {
            platform::logErrorAtLine(*this, "addButtonTapped", 178,
                                     " Couldn't get files at '" + root.absoluteString() + "'");
            return std::nullopt;
        }
        // The names were collected before the loop, so archives made along the way are not
        // visited. Renewal precedes zipping so that the archive carries the new identifiers.
        // Entries with a dot in their name are renewed but not zipped one by one, and one failed
        // folder stops the whole export.
        for (const auto& name : *names) {
            const platform::Url pack = root.appendingPathComponent(name);
            renewal.renew(pack);
            if (name.find('.') == std::string::npos && !files.zipFolder(pack, "mcpack")) {
                return std::nullopt;
            }
        }
        return files.zipFolder(root, "mcaddon");
    }
    // A single pack is found through the addOnURL setting, whose presence addButtonTapped checks
    // first. Its folder lies directly in the documents directory, so the level being browsed does
    // not matter.
    const auto addOn = AddOnURL::make(*setting("addOnURL"));
    if (!addOn) {
        return std::nullopt;
    }
    const platform::Url folder = documentsDirectoryURL().appendingPathComponent(addOn->name);
    renewal.renew(folder);
    return files.zipFolder(folder, "mcpack");
}

// Checks what exportArchive dereferences without a test: the addOnURL setting and, for a
// multi-pack add-on, the root URL.
void AddOnBrowserViewController::addButtonTapped() {
    if (!setting("addOnURL") || (VelkFileManager::shared().isMCAddOn && !VelkFileManager::shared().rootURL)) {
        showAlert("No Add On!");
        return;
    }
    PackRenewal renewal;
    const auto archive = exportArchive(renewal);
    if (!archive) {
        showAlert("Export Failed", "The add-on's folders could not be packed into an archive.");
        return;
    }
    // An archive that keeps the old identifiers clashes with the pack the game already has.
    if (renewal.renewedNone()) {
        // This does not stop the export: the user is told that the pack is unchanged, the reasons
        // go to the console, and the archive is still offered below.
        platform::consoleLine("The pack could not be given new identifiers (" + renewal.reasons() + ")");
        showAlert(std::string(exportedUnchangedText));
    }
    auto& files = VelkFileManager::shared();
    // The last offer is read only once the menu has been presented.
    if (files.presentOpenInMenu(view(), *archive)) {
        showSavedFileAlert("Exported", files.documentInteractionController->lastOffer()->outboxCopy);
    }
}

} // namespace harrowmere
