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
    return header->empty() ? nullptr : &*header;
}

} // namespace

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

std::optional<EditableJson> ManifestManager::readManifest(const platform::Url& folder) {
    auto data = manifestData(folder);
    if (!data) {
        return std::nullopt;
    }
    std::erase(*data, '\n');
    std::erase(*data, '\r');
    auto parsed = parseEditableJson(*data);
    if (!parsed) {
        printError(parsed.error());
        return std::nullopt;
    }
    const auto& manifest = *parsed;
    if (!manifest.is_object() ||
        !std::ranges::all_of(manifest, [](const EditableJson& member) { return member.is_object(); })) {
        return std::nullopt;
    }
    return std::move(parsed).value();
}

void ManifestManager::renamePack(EditableJson& manifest) {
    if (auto* header = editableHeader(manifest); header != nullptr && header->contains("name")) {
        (*header)["name"] = std::to_string(platform::Random::shared().uniform(10000));
    }
}

void ManifestManager::removeHeaderDependencies(EditableJson& manifest) {
    if (auto* header = editableHeader(manifest); header != nullptr) {
        header->erase("dependencies");
    }
}

void ManifestManager::regenerateUUIDs(EditableJson& manifest) {
    auto* header = editableHeader(manifest);
    if (header == nullptr) {
        return;
    }
    const auto renew = [](EditableJson& holder, const char* key) {
        if (auto identifier = newPackUUID()) {
            holder[key] = *identifier;
        }
    };
    if (header->contains("pack_id")) {
        renew(*header, "pack_id");
    }
    const auto modules = header->find("modules");
    if (modules != header->end() && modules->is_array() && !modules->empty() &&
        modules->front().is_object()) {
        renew(modules->front(), "uuid");
    }
}

void ManifestManager::writeManifest(const EditableJson& manifest, const platform::Url& folder) {
    const auto path = pathOf(folder) / packManifestName;
    if (const auto failure = platform::writeFileAtomically(
            path, manifest.dump(2, ' ', false, EditableJson::error_handler_t::replace))) {
        printError(failure->message);
    }
}

void ManifestManager::renamePackInFolder(const platform::Url& folder) {
    if (auto manifest = readManifest(folder)) {
        renamePack(*manifest);
        writeManifest(*manifest, folder);
    }
}

void ManifestManager::refreshIdentifiersInFolder(const platform::Url& folder) {
    if (auto manifest = readManifest(folder)) {
        removeHeaderDependencies(*manifest);
        regenerateUUIDs(*manifest);
        writeManifest(*manifest, folder);
    }
}

std::optional<std::string> ManifestManager::newPackUUID() {
    platform::kits::ScriptContext context;
    if (auto failure = context.evaluate(uuidScript)) {
        printError(failure->message);
        return std::nullopt;
    }
    auto identifier = context.callFunction("UUIDGenerate");
    if (!identifier) {
        printError(identifier.error());
        return std::nullopt;
    }
    return std::move(identifier).value();
}

} // namespace harrowmere
