#pragma once

#include "addons/EditableJson.h"
#include "platform/core/Result.h"
#include "platform/core/Url.h"

#include <optional>
#include <string>

namespace harrowmere {

// Reads, edits and writes the manifest of one unpacked pack folder. Stateless: every call
// reads the folder afresh. Two layouts are read: an object whose every member is an object,
// with "pack_id" and the modules in the header; and today's, with a numeric "format_version"
// and the modules, beside the header, in a top-level list, the pack's identifier being the
// header's "uuid".
class ManifestManager {
public:
    // The bytes of "pack_manifest.json", else of "manifest.json".
    static std::optional<std::string> manifestData(const platform::Url& folder);
    // A manifest of either layout, or why there is none.
    static platform::Result<EditableJson> readManifest(const platform::Url& folder);
    // A new display name, a random number.
    static void renamePack(EditableJson& manifest);
    // The header's dependencies, and today's layout's top-level ones.
    static void removeHeaderDependencies(EditableJson& manifest);
    // A new identifier for the pack and a new "uuid" for its first module; whether any was
    // given.
    static bool regenerateUUIDs(EditableJson& manifest);
    // Always "pack_manifest.json", written atomically.
    static void writeManifest(const EditableJson& manifest, const platform::Url& folder);
    static void renamePackInFolder(const platform::Url& folder);
    // Nothing once the folder's manifest has new identifiers, else why it has none.
    static platform::Result<void> refreshIdentifiersInFolder(const platform::Url& folder);
    // A version-4 identifier from the built-in script, or nothing when the script fails.
    static std::optional<std::string> newPackUUID();
};

} // namespace harrowmere
