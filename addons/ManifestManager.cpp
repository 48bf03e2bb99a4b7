/*
 * Finds a pack folder's manifest, checks its layout, and renames it, strips its dependencies or
 * renews its identifiers. The editing functions change a parsed manifest in memory, while the two
 * functions ending in InFolder read the file, apply the edits and write the result back. The
 * layout test decides which keys hold the pack's identifier and its modules, so reading, stripping
 * and renewing all rely on the same test. Problems on the way go to the console, and readManifest
 * also returns its reason to the caller.
 */
#include "addons/ManifestManager.h"

#include "addons/VelkFileManager.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Random.h"
#include "platform/kits/ScriptContext.h"

#include <algorithm>

namespace harrowmere {
namespace {

constexpr const char* packManifestName = "pack_manifest.json";

// Four-digit groups from floor((1 + r) * 65536) without the leading "1"; the third group
// starts with the version digit 4 and the fourth with one of the variant digits 8 to b.
constexpr std::string_view uuidScript = R"js(
var UUIDGenerate = function () {
    function group() {
        return Math.floor((1 + Math.random()) * 0x10000).toString(16).substring(1);
    }
    var version = '4' + group().substring(1);
    var variant = (8 + Math.floor(Math.random() * 4)).toString(16) + group().substring(1);
    return group() + group() + '-' + group() + '-' + version + '-' + variant + '-' + group() + group() + group();
};
)js";

void printError(const std::string& message) {
    platform::consoleLine("Manifest Manager Error:  " + message);
}

// The manifest's non-empty header, or nothing (with the notice when there is no header at all).
EditableJson* editableHeader(EditableJson& manifest) {
    const auto header = manifest.find("header");
    if (manifest.empty() || header == manifest.end()) {
        platform::consoleLine("ManifestManager: Something went wrong");
        return nullptr;
    }
    // The pointer leads into the caller's manifest, so edits made through it change that document
    // directly. An empty header is passed over without a notice.
    return header->empty() ? nullptr : &*header;
}

// Today's layout: a numeric "format_version" and the modules in a top-level list.
bool hasTopLevelModules(const EditableJson& manifest) {
    const auto version = manifest.find("format_version");
    const auto modules = manifest.find("modules");
    return version != manifest.end() && version->is_number() && modules != manifest.end() &&
           modules->is_array();
}

bool isKnownLayout(const EditableJson& manifest) {
    // Without this test a top-level array of objects would pass the member check at the end.
    if (!manifest.is_object()) {
        return false;
    }
    if (hasTopLevelModules(manifest)) {
        const auto header = manifest.find("header");
        return header != manifest.end() && header->is_object();
    }
    // A manifest with a numeric "format_version" but no module list ends up here and is refused,
    // because the number is not an object. An empty object passes, as there is no member to fail.
    return std::ranges::all_of(manifest, [](const EditableJson& member) { return member.is_object(); });
}

} // namespace

// The order matters after a first edit: writeManifest stores "pack_manifest.json", so a later read
// finds the edited manifest even where the folder came with "manifest.json".
std::optional<std::string> ManifestManager::manifestData(const platform::Url& folder) {
    auto& files = VelkFileManager::shared();
    if (auto data = files.readData(folder.appendingPathComponent(packManifestName))) {
        return data;
    }
    if (auto data = files.readData(folder.appendingPathComponent("manifest.json"))) {
        return data;
    }
    platform::consoleLine(
        "Manifest Manager: It's likely that we didn't find a manifest file for that AddOn.  It's "
        "probably a .mcworld AddOn");
    return std::nullopt;
}

platform::Result<EditableJson> ManifestManager::readManifest(const platform::Url& folder) {
    auto data = manifestData(folder);
    if (!data) {
        return platform::Error{"it has no manifest"};
    }
    // A raw line break inside a string is not valid JSON, and between tokens it has no meaning.
    // Removing them all lets a manifest with broken-up strings be read.
    std::erase(*data, '\n');
    std::erase(*data, '\r');
    auto parsed = parseEditableJson(*data);
    if (!parsed) {
        printError(parsed.error().message());
        return platform::Error{"its manifest does not read: " + parsed.error().message()};
    }
    if (!isKnownLayout(*parsed)) {
        return platform::Error{"its manifest is of no layout this workshop knows"};
    }
    return std::move(parsed).value();
}

void ManifestManager::renamePack(EditableJson& manifest) {
    // Only an existing name is replaced, and the number is stored as text so that the member stays
    // a string.
    if (auto* header = editableHeader(manifest); header != nullptr && header->contains("name")) {
        (*header)["name"] = std::to_string(platform::Random::shared().uniform(10000));
    }
}

void ManifestManager::removeHeaderDependencies(EditableJson& manifest) {
    if (auto* header = editableHeader(manifest); header != nullptr) {
        header->erase("dependencies");
        // A top-level "dependencies" is removed only in the layout with top-level modules; in the
        // other layout it stays.
        if (hasTopLevelModules(manifest)) {
            manifest.erase("dependencies");
        }
    }
}

bool ManifestManager::regenerateUUIDs(EditableJson& manifest) {
    auto* header = editableHeader(manifest);
    if (header == nullptr) {
        return false;
    }
    bool renewed = false;
    // When no identifier can be made, the old one stays in place and the result is not set, so a
    // failed script does not count as a renewal.
    const auto renew = [&renewed](EditableJson& holder, const char* key) {
        if (auto identifier = newPackUUID()) {
            holder[key] = *identifier;
            renewed = true;
        }
    };
    // With a numeric "format_version" and a module list the pack's identifier is the header's
    // "uuid", otherwise its "pack_id".
    const bool today = hasTopLevelModules(manifest);
    const char* packIdentifier = today ? "uuid" : "pack_id";
    if (header->contains(packIdentifier)) {
        renew(*header, packIdentifier);
    }
    auto& holder = today ? manifest : *header;
    const auto modules = holder.find("modules");
    // Only the first module is renewed, and only if it is an object. Unlike the pack's identifier,
    // its "uuid" is also added where there was none.
    if (modules != holder.end() && modules->is_array() && !modules->empty() && modules->front().is_object()) {
        renew(modules->front(), "uuid");
    }
    return renewed;
}

void ManifestManager::writeManifest(const EditableJson& manifest, const platform::Url& folder) {
    const auto path = pathOf(folder) / packManifestName;
    // With the replace handler, bytes that are not valid UTF-8 are written as the replacement
    // character; the default handler would throw. The output is indented by two spaces.
    if (const auto written = platform::writeFileAtomically(
            path, manifest.dump(2, ' ', false, EditableJson::error_handler_t::replace));
        !written) {
        printError(written.error().message());
    }
}

// A manifest that cannot be read leaves the folder as it was, and the caller is not told.
void ManifestManager::renamePackInFolder(const platform::Url& folder) {
    if (auto manifest = readManifest(folder)) {
        renamePack(*manifest);
        writeManifest(*manifest, folder);
    }
}

platform::Result<void> ManifestManager::refreshIdentifiersInFolder(const platform::Url& folder) {
    EditableJson manifest = TRY(readManifest(folder));
    removeHeaderDependencies(manifest);
    const bool renewed = regenerateUUIDs(manifest);
    // The manifest is written even when nothing was renewed, so the removal of the dependencies is
    // kept in that case too.
    writeManifest(manifest, folder);
    if (!renewed) {
        return platform::Error{"its manifest holds no identifier to renew"};
    }
    return {};
}

std::optional<std::string> ManifestManager::newPackUUID() {
    // Each call uses a context of its own, and the script has to be evaluated before the call
    // because that defines the function.
    platform::kits::ScriptContext context;
    if (const auto evaluated = context.evaluate(uuidScript); !evaluated) {
        printError(evaluated.error().message());
        return std::nullopt;
    }
    auto identifier = context.callFunction("UUIDGenerate");
    if (!identifier) {
        printError(identifier.error().message());
        return std::nullopt;
    }
    return std::move(identifier).value();
}

} // namespace harrowmere
