/*
 * Runs the two passes an export makes over a pack's manifest, a rename and a renewal of
 * identifiers, and checks what they leave on disk. A test puts a manifest in the pack folder,
 * calls the passes and reads the result back from pack_manifest.json, while the source
 * manifest.json has to keep its bytes. Two layouts are covered: one with modules and dependencies
 * inside the header, one with them in top-level lists. The failure tests expect a reason from the
 * renewal, and no pack_manifest.json for a manifest that is missing, broken or of no known layout.
 */
#include "addons/ManifestManager.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "tests/addons/AddOnsFixture.h"

#include <gtest/gtest.h>
#include <regex>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;
using fixtures::writeFile;

// Matches the whole string in lower-case hex: the third group has to start with 4 and the fourth
// with 8, 9, a or b. The identifiers made of ones in the manifests below fail on the third group,
// so one that was left alone cannot pass for a new one. The type is checked first because
// get<std::string>() throws on a value that is not a string.
bool isVersion4Identifier(const EditableJson& value) {
    static const std::regex pattern("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return value.is_string() && std::regex_match(value.get<std::string>(), pattern);
}

class ManifestManagerTest : public fixtures::AddOnsFixture {
protected:
    fs::path pack() const { return documents() / "Pack"; }
    // A missing file parses as JSON null, so there is no empty optional to dereference when a pass
    // wrote nothing.
    EditableJson written() const {
        return EditableJson::parse(
            platform::readFileContents(pack() / "pack_manifest.json").value_or("null"));
    }
    // The renewal's result is dropped because some tests feed in manifests it must refuse. Tests
    // that need the result call refreshIdentifiersInFolder themselves.
    void exportPasses() const {
        ManifestManager::renamePackInFolder(url(pack()));
        (void)ManifestManager::refreshIdentifiersInFolder(url(pack()));
    }
};

TEST_F(ManifestManagerTest, ExportPassesGiveANewNameNewIdentifiersAndNoDependencies) {
    // The description holds a raw line break, which strict JSON forbids inside a string. The break
    // is dropped and the space after it stays, which gives "A long line".
    const std::string original = R"({
  "metadata": {"authors": ["us"]},
  "header": {"name": {"text": "Old"}, "description": "A long
 line", "pack_id": "11111111-1111-1111-1111-111111111111",
    "dependencies": [{"uuid": "dep"}],
    "modules": [{"type": "data", "version": [1, 0, 0]}, {"type": "resources", "uuid": "second"},
                {"uuid": "third"}]},
  "dependencies": {"outside": true}
})";
    writeFile(pack() / "manifest.json", original);
    exportPasses();

    const auto manifest = written();
    const auto& header = manifest["header"];
    EXPECT_TRUE(header["name"].is_string());
    // The old name was an object; the new one is a number written as text. std::stoi throws if the
    // text does not start with a number.
    EXPECT_LE(std::stoi(header["name"].get<std::string>()), 9999);
    EXPECT_EQ(header["description"], "A long line");
    EXPECT_FALSE(header.contains("dependencies"));
    // In this layout just the header's own dependencies go; a top-level member of the same name is
    // kept.
    EXPECT_EQ(manifest["dependencies"], EditableJson({{"outside", true}}));
    EXPECT_TRUE(isVersion4Identifier(header["pack_id"]));
    // The first module gets an identifier although it had none before, and the two after it keep
    // theirs.
    EXPECT_TRUE(isVersion4Identifier(header["modules"][0]["uuid"]));
    EXPECT_NE(header["pack_id"], header["modules"][0]["uuid"]);
    EXPECT_EQ(header["modules"][1]["uuid"], "second");
    EXPECT_EQ(header["modules"][2]["uuid"], "third");
    // Member order survives the rewrite: sorted keys would put "dependencies" first.
    EXPECT_EQ(manifest.begin().key(), "metadata");
    EXPECT_EQ(*platform::readFileContents(pack() / "manifest.json"), original);

    const auto firstIdentifier = header["pack_id"];
    // A second export must not settle on the identifier of the first.
    exportPasses();
    EXPECT_NE(written()["header"]["pack_id"], firstIdentifier);
}

// Every current pack: a numeric "format_version", the pack's identifier as the header's
// "uuid", and the modules and dependencies in top-level lists.
TEST_F(ManifestManagerTest, TodaysLayoutGetsNewIdentifiersToo) {
    writeFile(pack() / "manifest.json", R"({
  "format_version": 2,
  "header": {"name": "Harbour", "description": "Blocks", "uuid": "11111111-1111-1111-1111-111111111111",
             "version": [1, 0, 0], "min_engine_version": [1, 16, 0]},
  "modules": [{"type": "resources", "uuid": "first", "version": [1, 0, 0]}, {"type": "data", "uuid": "second"}],
  "dependencies": [{"uuid": "22222222-2222-2222-2222-222222222222", "version": [1, 0, 0]}],
  "metadata": {"authors": ["us"]}
})");
    ManifestManager::renamePackInFolder(url(pack()));
    EXPECT_TRUE(ManifestManager::refreshIdentifiersInFolder(url(pack())).ok());

    const auto manifest = written();
    const auto& header = manifest["header"];
    EXPECT_NE(header["name"], "Harbour");
    EXPECT_TRUE(isVersion4Identifier(header["uuid"]));
    // Again the first module alone is renewed, whatever its type: here it is resources, in the
    // test above it was data.
    EXPECT_TRUE(isVersion4Identifier(manifest["modules"][0]["uuid"]));
    EXPECT_NE(header["uuid"], manifest["modules"][0]["uuid"]);
    EXPECT_EQ(manifest["modules"][1]["uuid"], "second");
    // Here the top-level list goes, unlike in the other layout, where it stays.
    EXPECT_FALSE(manifest.contains("dependencies"));
    EXPECT_EQ(manifest["format_version"], 2);
    EXPECT_EQ(header["version"], EditableJson::parse("[1, 0, 0]"));
    EXPECT_EQ(manifest["metadata"]["authors"][0], "us");
    EXPECT_FALSE(header.contains("pack_id")) << "no identifier of the other layout is added";
}

TEST_F(ManifestManagerTest, AFolderWhoseManifestGetsNoNewIdentifiersSaysWhy) {
    // A null manifest means that no file is written. The reason is compared as a prefix, which
    // leaves room for the details of a parse error after "does not read: ".
    struct Case {
        const char* manifest;
        std::string why;
    };
    // A format_version without a modules list, or with a header that is no object, counts as an
    // unknown layout. A known layout with no identifier and no module gets the other reason.
    for (const auto& [manifest, why] : std::initializer_list<Case>{
             {nullptr, "it has no manifest"},
             {R"({"header": )", "its manifest does not read: "},
             {R"({"header": {"name": "x"}, "format_version": 2})",
              "its manifest is of no layout this workshop knows"},
             {R"({"format_version": 2, "header": 3, "modules": []})",
              "its manifest is of no layout this workshop knows"},
             {R"({"header": {"name": "x"}})", "its manifest holds no identifier to renew"},
             {R"({"format_version": 2, "header": {"name": "x"}, "modules": []})",
              "its manifest holds no identifier to renew"}}) {
        SCOPED_TRACE(why);
        // Each case starts from an empty folder, so a manifest of the case before cannot be found.
        fs::remove_all(pack());
        fs::create_directories(pack());
        if (manifest != nullptr) {
            writeFile(pack() / "manifest.json", manifest);
        }
        const auto refreshed = ManifestManager::refreshIdentifiersInFolder(url(pack()));
        ASSERT_FALSE(refreshed.ok());
        EXPECT_TRUE(refreshed.error().message().starts_with(why)) << refreshed.error().message();
    }
}

TEST_F(ManifestManagerTest, UnreadableManifestsAreLeftAsTheyAre) {
    // A null printed means that the console has to stay empty, not that its output is ignored.
    struct Case {
        const char* what;
        const char* manifest;
        const char* printed;
    };
    for (const auto& [what, manifest, printed] : std::initializer_list<Case>{
             {"no manifest", nullptr, "It's probably a .mcworld AddOn"},
             {"broken JSON", R"({"header": )", "Manifest Manager Error:  "},
             {"top-level number", R"({"header": {"name": "x"}, "format_version": 2})", nullptr},
             {"too deep",
              "{\"header\":{\"a\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
              "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
              "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
              "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
              "Manifest Manager Error:  "}}) {
        SCOPED_TRACE(what);
        fs::remove_all(pack());
        fs::create_directories(pack());
        if (manifest != nullptr) {
            writeFile(pack() / "manifest.json", manifest);
        }
        platform::ConsoleCapture console;
        exportPasses();
        EXPECT_FALSE(fs::exists(pack() / "pack_manifest.json"));
        EXPECT_EQ(printed == nullptr ? console.lines().empty() : console.contains(printed), true);
    }
}

// With pack_manifest.json alone in the folder, the passes work on that file. They find no header
// to change, report it three times between them and leave the same content.
TEST_F(ManifestManagerTest, AManifestWithoutAHeaderIsWrittenBackUnchanged) {
    writeFile(pack() / "pack_manifest.json", R"({"modules": {}})");
    platform::ConsoleCapture console;
    exportPasses();
    EXPECT_EQ(written(), EditableJson({{"modules", EditableJson::object()}}));
    EXPECT_EQ(std::ranges::count(console.lines(), "ManifestManager: Something went wrong"), 3);
}

} // namespace
} // namespace harrowmere
