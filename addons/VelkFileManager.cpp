/*
 * Wraps the platform's file, archive and sharing calls for add-on files, turning their errors into
 * console lines and empty or false results. Moves and packing run through one retry helper that
 * clears an occupied target first, while unpacking removes its archive only at the very end. The
 * single instance also holds the current folder and the colours and JSON state used by other
 * screens. Changes to that folder go through setCurrentDir, which keeps it within the documents
 * folder.
 */
#include "addons/VelkFileManager.h"

#include "addons/AddOnFileNames.h"
#include "foundation/FileManagerAssetColor.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/ProcessState.h"
#include "platform/ui/controllers/DocumentInteractionController.h"
#include "platform/ui/views/View.h"
#include "platform/zip/ZipArchive.h"
#include "runtime/DocumentsDirectory.h"
#include "runtime/VelkHelper.h"

namespace harrowmere {
namespace {

namespace fs = std::filesystem;

void printFailure(std::string_view message, const std::string& error) {
    platform::consoleLine(std::string(message) + " " + error);
}

// The platform's move, retried after deleting the target while the target is in the way and
// each deletion removes it.
template <class Operation>
std::optional<platform::Url>
retryingWhileTargetExists(const VelkFileManager& manager, const platform::Url& target,
                          std::string_view failureMessage, bool announceRetry, Operation operation) {
    // There is no retry limit: the loop ends on success, on an error other than an existing
    // target, or when the target can't be deleted. Whatever stood at the target is lost, so
    // callers must pass only a path they are willing to replace.
    while (true) {
        const platform::Result<void> done = operation();
        if (done) {
            return target;
        }
        printFailure(failureMessage, platform::fileErrorDescription(done.error()));
        if (!done.error().is(platform::FileErrorCode::writeFileExists)) {
            return std::nullopt;
        }
        if (announceRetry) {
            platform::consoleLine("VelkFileManager deleting file and retrying operation");
        }
        if (!manager.deleteItem(target)) {
            return std::nullopt;
        }
    }
}

// Only the last extension goes: "Packs/Stone.v2.zip" becomes "Packs/Stone.v2".
fs::path withoutExtension(const fs::path& path) {
    return path.parent_path() / path.stem();
}

// A folder whose one entry (hidden ones aside) is a folder of the same name takes that
// folder's place: a bundle that holds its add-on's folder gives that folder, not a folder in it.
platform::Result<void> liftSingleFolderOfItsName(const fs::path& folder) {
    const std::string name = folder.filename().string();
    std::vector<std::string> names = TRY(platform::files::contentsOfDirectory(folder));
    std::erase_if(names, [](const std::string& entry) { return entry.starts_with('.'); });
    // The error code overload keeps is_directory from throwing; a failed query counts as no
    // directory and leaves the folder as it is.
    std::error_code ignored;
    if (names != std::vector{name} || !fs::is_directory(folder / name, ignored)) {
        return {};
    }
    // The inner folder can't be moved straight to its parent's path while the parent is there. So
    // "Packs/Stone/Stone" goes to "Packs/.Stone.lifting", "Packs/Stone" is removed together with
    // its hidden entries, and the lifted folder takes the name "Packs/Stone". A leftover from an
    // interrupted run is cleared first, and its absence is no error, hence the ignored result.
    const fs::path lifted = folder.parent_path() / ("." + name + ".lifting");
    (void)platform::files::removeItem(lifted);
    TRY(platform::files::moveItem(folder / name, lifted));
    TRY(platform::files::removeItem(folder));
    return platform::files::moveItem(lifted, folder);
}

} // namespace

fs::path pathOf(const platform::Url& url) {
    return url.filePath().value_or(fs::path());
}

platform::Url folderURL(const platform::Url& url) {
    return platform::Url::fileUrl(pathOf(url).parent_path());
}

VelkFileManager& VelkFileManager::shared() {
    return platform::ProcessState::current().member<VelkFileManager>([] { return new VelkFileManager; });
}

VelkFileManager::VelkFileManager()
    : documentInteractionController(std::make_shared<platform::ui::DocumentInteractionController>()),
      currentDir_(documentsDirectoryURL()) {
    // The source reads the member at each call, so later changes of assetColor are seen; capturing
    // this requires that the manager outlive the source's use.
    setFileManagerAssetColorSource([this] { return assetColor; });
}

void VelkFileManager::setCurrentDir(const platform::Url& url) {
    // Both paths are normalised so that ".." is resolved before the comparison, which goes
    // component by component. With "/Documents" as the root, "/Documents/a/.." passes, while
    // "/Documents2" fails although its text begins the same way.
    const fs::path documents = pathOf(documentsDirectoryURL()).lexically_normal();
    const fs::path wanted = pathOf(url).lexically_normal();
    const auto [end, _] = std::mismatch(documents.begin(), documents.end(), wanted.begin(), wanted.end());
    // Anything outside the documents folder would let a later export pack far more than the
    // add-on, so the folder is as high as it goes.
    currentDir_ = end == documents.end() ? url : documentsDirectoryURL();
    platform::consoleLine(description() + " **UPDATE** currentDir changed to '" +
                          currentDir_.absoluteString() + "'");
}

void VelkFileManager::appendToCurrentDir(const std::string& name) {
    setCurrentDir(currentDir_.appendingPathComponent(name));
}

void VelkFileManager::deleteLastPathComponentOfCurrentDir() {
    // The parent of the documents folder fails the test in setCurrentDir, which then sets the
    // documents folder again.
    setCurrentDir(folderURL(currentDir_));
}

std::optional<std::string> VelkFileManager::readData(const platform::Url& url) const {
    const fs::path path = pathOf(url);
    // A missing file is an ordinary answer and prints nothing; only a file that exists but can't
    // be read is reported.
    if (!platform::files::itemExists(path)) {
        return std::nullopt;
    }
    auto contents = platform::readFileContents(path);
    if (!contents) {
        printFailure(
            "VelkFileManager read failed",
            platform::fileErrorDescription({platform::FileErrorCode::readUnknown,
                                            "\"" + path.filename().string() + "\" couldn't be read."}));
    }
    return contents;
}

std::optional<std::vector<std::string>>
VelkFileManager::contentsOfDirectory(const platform::Url& folder, std::optional<bool> addOnFilesOnly) const {
    auto listing = platform::files::contentsOfDirectory(pathOf(folder));
    if (!listing) {
        printFailure("VelkFileManager read failed", platform::fileErrorDescription(listing.error()));
        return std::nullopt;
    }
    std::vector<std::string> names = std::move(listing).value();
    // An omitted flag filters just as true does; callers that need every entry must pass false
    // explicitly.
    if (addOnFilesOnly.value_or(true)) {
        std::erase_if(names, [](const std::string& name) { return !isAddOnListedFile(name); });
    }
    return names;
}

bool VelkFileManager::deleteItem(const platform::Url& url) const {
    if (const auto removed = platform::files::removeItem(pathOf(url)); !removed) {
        printFailure("VelkFileManager delete file failed", platform::fileErrorDescription(removed.error()));
        return false;
    }
    return true;
}

std::optional<platform::Url> VelkFileManager::renameItem(const platform::Url& url,
                                                         const std::string& newName) const {
    const fs::path from = pathOf(url);
    const platform::Url target = platform::Url::fileUrl(from.parent_path() / newName);
    // An item that already has the new name is deleted by the retry helper and replaced.
    return retryingWhileTargetExists(*this, target, "VelkFileManager rename failed", false,
                                     [&] { return platform::files::moveItem(from, pathOf(target)); });
}

bool VelkFileManager::unzipItem(const platform::Url& archive, bool intoOwnFolder) const {
    const fs::path archivePath = pathOf(archive);
    const fs::path destination = withoutExtension(archivePath);
    if (const auto extracted = platform::zip::extractAll(archivePath, destination); !extracted) {
        printFailure("VelkFileManager unzip file failed: ", extracted.error().message());
        return false;
    }
    // With "Stone.zip" holding a single folder "Stone", the extraction gives "Stone/Stone". A
    // bundle is flattened to "Stone" here, whereas an archive meant for its own folder keeps both
    // levels.
    if (!intoOwnFolder) {
        if (const auto lifted = liftSingleFolderOfItsName(destination); !lifted) {
            printFailure("VelkFileManager unzip file failed: ",
                         platform::fileErrorDescription(lifted.error()));
            return false;
        }
    }
    // The archive is deleted last, so a failed extraction or lift leaves it in place for another
    // try. The result is false too when only this deletion fails, even though the contents are
    // already unpacked.
    return deleteItem(archive);
}

std::optional<platform::Url> VelkFileManager::zipFolder(const platform::Url& folder,
                                                        const std::string& extension) const {
    const fs::path folderPath = pathOf(folder);
    const fs::path archive = withoutExtension(folderPath).string() + "." + extension;
    return retryingWhileTargetExists(
        *this, platform::Url::fileUrl(archive), "VelkFileManager zip failed", true,
        [&]() -> platform::Result<void> {
            // Reporting the old archive as an existing target is what makes the retry helper
            // delete it and call this again. Packing errors below become writeUnknown, which ends
            // the loop instead.
            if (platform::files::itemExists(archive)) {
                return platform::Error{platform::FileErrorCode::writeFileExists,
                                       "\"" + archive.filename().string() + "\" already exists."};
            }
            std::vector<fs::path> entries;
            // The folder's entries are collected rather than the folder itself, and hidden ones
            // are left out. A failed listing returns its error from the lambda and so ends the
            // retry loop.
            for (const auto& name : TRY(platform::files::contentsOfDirectory(folderPath))) {
                if (!name.starts_with('.')) {
                    entries.push_back(folderPath / name);
                }
            }
            if (const auto packed = platform::zip::packEntries(entries, archive, 0); !packed) {
                return platform::Error{platform::FileErrorCode::writeUnknown, packed.error().message()};
            }
            return {};
        });
}

bool VelkFileManager::presentOpenInMenu(const std::shared_ptr<platform::ui::View>& view,
                                        const platform::Url& file) {
    // The member keeps the controller alive after this method returns, while the menu is still
    // open. It is replaced even when there is no view to present from.
    documentInteractionController = std::make_shared<platform::ui::DocumentInteractionController>(file);
    if (view == nullptr) {
        return false;
    }
    const auto frame = view->frame();
    // A tablet gets a 100 by 100 anchor in the middle of the view: for 768 by 1024 its origin is
    // (334, 462).
    const platform::graphics::Rect rect =
        VelkHelper::isIpad()
            ? platform::graphics::Rect{{frame.size.width / 2 - 50, frame.size.height / 2 - 50}, {100, 100}}
            : frame;
    return documentInteractionController->presentOpenInMenu(rect, view, true);
}

std::optional<EditableJson> VelkFileManager::jsonObject(const std::string& data) {
    // Allowing fragments means that a bare number or string parses too, so callers that need an
    // object or array must check for it.
    auto parsed = parseEditableJson(data, platform::JsonTopLevel::fragmentsAllowed);
    if (!parsed) {
        platform::logErrorAtLine("VelkFileManager", "jsonObject(fromData:)", 57,
                                 " " + parsed.error().message());
        return std::nullopt;
    }
    return std::move(parsed).value();
}

} // namespace harrowmere
