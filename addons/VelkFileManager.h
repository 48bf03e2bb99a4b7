#pragma once

#include "addons/EditableJson.h"
#include "platform/core/FileManager.h"
#include "platform/core/JsonAccess.h"
#include "platform/core/Object.h"
#include "platform/core/Url.h"
#include "platform/graphics/Color.h"
#include "runtime/VelkItem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class DocumentInteractionController;
class View;
} // namespace platform::ui

namespace harrowmere {

// The one way the add-on workshop touches the file system, and the state that the add-on
// browser shares with the editors it opens. Failures print a line and give nothing; nothing
// here shows an alert.
class VelkFileManager : public platform::Object {
public:
    static VelkFileManager& shared();

    VelkFileManager();

    // The folder the browser lists; while an editor is open, that editor's file. Every change
    // prints one line, and it never leaves the documents folder.
    const platform::Url& currentDir() const { return currentDir_; }
    void setCurrentDir(const platform::Url& url);
    void appendToCurrentDir(const std::string& name);
    // One level up, but never above the documents folder.
    void deleteLastPathComponentOfCurrentDir();

    std::optional<platform::graphics::Color> assetColor;
    std::optional<platform::graphics::Color> textColor;
    std::optional<platform::graphics::Color> rowColor;
    std::optional<platform::graphics::Color> backgroundColor;
    JsonVars jsonVars;
    bool isMCAddOn = false;
    std::optional<platform::Url> rootURL;
    std::shared_ptr<platform::ui::DocumentInteractionController> documentInteractionController;

    std::optional<std::string> readData(const platform::Url& url) const;
    // Names of the folder's entries in the file system's order, filtered by the listing rule
    // unless `addOnFilesOnly` is false.
    std::optional<std::vector<std::string>>
    contentsOfDirectory(const platform::Url& folder, std::optional<bool> addOnFilesOnly = {}) const;
    // Whether the item is gone.
    bool deleteItem(const platform::Url& url) const;
    std::optional<platform::Url> renameItem(const platform::Url& url, const std::string& newName) const;
    // Unpacks the archive into the folder of its name beside it, and tells whether it was
    // unpacked (and removed). A bundle (not `intoOwnFolder`) whose one entry is a folder of that
    // name gives that folder; it is never unpacked into the folder that holds it.
    bool unzipItem(const platform::Url& archive, bool intoOwnFolder) const;
    std::optional<platform::Url> zipFolder(const platform::Url& folder, const std::string& extension) const;
    // Whether the file was offered.
    bool presentOpenInMenu(const std::shared_ptr<platform::ui::View>& view, const platform::Url& file);
    // Parses a file being edited, fragments allowed, with the parser's depth limit.
    static std::optional<EditableJson> jsonObject(const std::string& data);

    std::string description() const override { return "Harrowmere.VelkFileManager"; }

private:
    platform::Url currentDir_;
};

// The file's folder as a URL, and a URL's file system path (empty for a URL that is not a
// file's).
platform::Url folderURL(const platform::Url& url);
std::filesystem::path pathOf(const platform::Url& url);

} // namespace harrowmere
