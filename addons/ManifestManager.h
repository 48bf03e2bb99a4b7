#pragma once

#include "addons/EditableJson.h"
#include "platform/core/Url.h"

#include <optional>
#include <string>

namespace harrowmere {

// Reads, edits and writes the manifest of one unpacked pack folder. Stateless: every call
// reads the folder afresh.
class ManifestManager {
public:
    // The bytes of "pack_manifest.json", else of "manifest.json".
    static std::optional<std::string> manifestData(const platform::Url& folder);
    // An object whose every member is an object; anything else counts as unreadable.
    static std::optional<EditableJson> readManifest(const platform::Url& folder);
    // A new display name, a random number.
    static void renamePack(EditableJson& manifest);
    static void removeHeaderDependencies(EditableJson& manifest);
    // A new "pack_id" and a new "uuid" for the first module.
    static void regenerateUUIDs(EditableJson& manifest);
    // Always "pack_manifest.json", written atomically.
    static void writeManifest(const EditableJson& manifest, const platform::Url& folder);
    static void renamePackInFolder(const platform::Url& folder);
    static void refreshIdentifiersInFolder(const platform::Url& folder);
    // A version-4 identifier from the built-in script, or nothing when the script fails.
    static std::optional<std::string> newPackUUID();
};

} // namespace harrowmere
