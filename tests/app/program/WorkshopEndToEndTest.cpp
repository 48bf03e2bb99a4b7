/*
 * Plays scripts against the program with add-ons served from a site folder made for each test,
 * then checks what the export leaves in the home's Documents folder. SetUp writes one
 * configuration for each app name, and each names one archive under addons/. A test writes a pack
 * folder, zips it into the site with packArchive, starts service and program together through run,
 * and unpacks the exported archive to look inside. The archive has to be packed before run, since
 * the script begins by waiting for what it holds.
 */
#include "platform/core/FileContents.h"
#include "platform/core/JsonParser.h"
#include "platform/zip/ZipArchive.h"
#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;

// An output stream makes no folders, so the parents come first. The stream is a temporary and
// closes at the end of its statement, so the file is complete on return.
void writeFile(const fs::path& file, const std::string& contents) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

// The files under a folder, by their paths inside it.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Works on the path's text alone: exported/Blocks/manifest.json under exported becomes
            // Blocks/manifest.json.
            names.push_back(entry.path().lexically_relative(folder).string());
        }
    }
    // Directory iteration has no set order, so the names are sorted to make them comparable with a
    // fixed list.
    std::ranges::sort(names);
    return names;
}

// The add-on workshop's export as a person meets it: a served add-on is fetched, unpacked,
// listed and exported with the share button. Each app of the service is one browser on one
// add-on; the archives are made afresh for each test.
class WorkshopEndToEndTest : public fixtures::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        site = work / "site";
        // The first entry spells out std::pair so that the list's type can be deduced; the bare
        // braces after it convert to that type.
        for (const auto& [app, archive] :
             {std::pair{"PACK", "Today.mcpack"}, {"BARE", "Bare.mcpack"}, {"BUNDLE", "Bundle.mcaddon"}}) {
            // For PACK this writes apps/PACK.json with an address ending in /addons/Today.mcpack,
            // the place where packArchive puts that name. The {{service}} mark goes into the file
            // as it stands.
            writeFile(
                site / "apps" / (std::string(app) + ".json"),
                R"({"Ostra_appConfig": {"Ostra_items": [{"Ostra_themes": [{"itemId": "theme"}], "Ostra_tabs": [],)"
                R"( "Ostra_screens": [{"itemId": "browser",)"
                R"( "itemType": "Quor_velkaddOnCreator", "itemNickname": "Workshop",)"
                R"( "addOnURL": "{{service}}/addons/)" +
                    std::string(archive) + R"("}]}]}})");
        }
    }

    // An archive of the site holding each of the folder's entries at its top level.
    void packArchive(const std::string& name, const fs::path& folder) {
        // Only direct children are collected, so the folder's own name stays out of the archive:
        // today/manifest.json is packed as manifest.json.
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(folder)) {
            entries.push_back(entry.path());
        }
        fs::create_directories(site / "addons");
        // A failed ASSERT leaves only this helper; the failure is recorded, but the calling test
        // goes on.
        ASSERT_TRUE(platform::zip::packEntries(entries, site / "addons" / name, 6).ok());
    }

    fixtures::ProgramOutcome run(const std::string& app, const std::string& script) {
        // The service is a local held until runScript has returned, so it answers for the whole
        // run and ends with it.
        const auto service = serve::ConfigurationService::start(site);
        EXPECT_NE(service, nullptr);
        return fixtures::runScript(service->dataURL(app), work, script);
    }

    // The manifest that the exported archive holds.
    platform::Json exportedManifest(const fs::path& archive) {
        const auto unpacked = work / "exported";
        EXPECT_TRUE(platform::zip::extractAll(archive, unpacked).ok());
        // The manifest is read from pack_manifest.json, the name under which the export writes it,
        // not from the pack's manifest.json.
        const auto text = platform::readFileContents(unpacked / "pack_manifest.json");
        EXPECT_TRUE(text) << "the export wrote no manifest";
        const auto manifest = platform::parseJson(text.value_or("{}"));
        return manifest ? *manifest : platform::Json();
    }

    // The service's root: apps/ holds the configurations and addons/ the archives.
    fs::path site;
};

// Share is tapped only once the file is listed, which means the add-on has been fetched and
// unpacked by then.
constexpr const char* exportScript = "wait-for manifest.json 20\n"
                                     "tap Share\n"
                                     "wait-for Exported\n"
                                     "tap OK\n";

TEST_F(WorkshopEndToEndTest, APackOfTodaysLayoutIsExportedWithNewIdentifiers) {
    const auto pack = work / "today";
    writeFile(pack / "manifest.json", R"({"format_version": 2,
        "header": {"name": "Harbour", "uuid": "11111111-1111-1111-1111-111111111111", "version": [1, 0, 0]},
        "modules": [{"type": "resources", "uuid": "22222222-2222-2222-2222-222222222222", "version": [1, 0, 0]},
                    {"type": "data", "uuid": "33333333-3333-3333-3333-333333333333", "version": [1, 0, 0]}],
        "dependencies": [{"uuid": "44444444-4444-4444-4444-444444444444", "version": [1, 0, 0]}]})");
    packArchive("Today.mcpack", pack);
    const auto outcome = run("PACK", exportScript);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // The export keeps the served archive's name.
    const auto manifest = exportedManifest(work / "home/Documents/Today.mcpack");
    EXPECT_NE(manifest["header"]["name"], "Harbour");
    EXPECT_NE(manifest["header"]["uuid"], "11111111-1111-1111-1111-111111111111");
    EXPECT_NE(manifest["modules"][0]["uuid"], "22222222-2222-2222-2222-222222222222");
    // Of the three identifiers the header's (1111...) and the resources module's (2222...) must
    // change, while the data module's (3333...) stays. The dependencies must be gone altogether.
    EXPECT_EQ(manifest["modules"][1]["uuid"], "33333333-3333-3333-3333-333333333333");
    EXPECT_FALSE(manifest.contains("dependencies"));
}

TEST_F(WorkshopEndToEndTest, APackWhoseManifestCannotBeRenewedIsExportedSayingSo) {
    const auto pack = work / "bare";
    // The header has no uuid and there are no modules, which is what brings up the alert instead
    // of a renewal.
    writeFile(pack / "manifest.json", R"({"header": {"name": "Bare"}, "format_version": 2})");
    packArchive("Bare.mcpack", pack);
    // Two alerts follow one Share, the notice first and then Exported, and each needs its own OK.
    const auto outcome =
        run("BARE", "wait-for manifest.json 20\n"
                    "tap Share\n"
                    "wait-for The pack could not be given new identifiers; it was exported unchanged.\n"
                    "tap OK\n"
                    "wait-for Exported\n"
                    "tap OK\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // The console line says more than the alert: it adds the pack's name and the reason.
    EXPECT_NE(
        outcome.standardError.find("The pack could not be given new identifiers (Bare: its manifest is of "
                                   "no layout this workshop knows)"),
        std::string::npos)
        << outcome.standardError;
}

// A bundle whose packs lie at its top level, beside a loose file, in a documents folder that
// holds the user's own files: the export holds the add-on and nothing else.
TEST_F(WorkshopEndToEndTest, ABundleOfLoosePacksIsUnpackedIntoAFolderOfItsOwnAndExportedAlone) {
    const auto bundle = work / "bundle";
    // The headers get the identifiers u1 and u2, while both packs use the same module identifier
    // m.
    for (const auto& [name, identifier] : {std::pair{"Blocks", "1"}, {"Skins", "2"}}) {
        writeFile(bundle / name / "manifest.json",
                  std::string(R"({"format_version": 2, "header": {"name": ")") + name + R"(", "uuid": "u)" +
                      identifier + R"("}, "modules": [{"type": "data", "uuid": "m"}]})");
    }
    writeFile(bundle / "notes.json", R"({"note": "two packs"})");
    packArchive("Bundle.mcaddon", bundle);
    // These files are there before the run, so an export that took in the whole documents folder
    // would show them in the list compared at the end.
    writeFile(work / "home/Documents/diary.txt", "my diary");
    writeFile(work / "home/Documents/Earlier/recording.json", "{}");

    const auto outcome = run("BUNDLE", "wait-for Blocks 20\n"
                                       "expect Skins\n"
                                       "expect notes.json\n"
                                       "tap Share\n"
                                       "wait-for Exported\n"
                                       "tap OK\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const auto documents = work / "home/Documents";
    // The folder is named after the archive without its extension: Bundle.mcaddon gives Bundle/.
    EXPECT_TRUE(fs::is_directory(documents / "Bundle/Blocks"));
    EXPECT_FALSE(fs::exists(documents / "Blocks")) << "nothing is unpacked into the documents folder itself";
    EXPECT_FALSE(fs::exists(work / "home/Documents.mcaddon"));
    const auto unpacked = work / "exported";
    ASSERT_TRUE(platform::zip::extractAll(documents / "Bundle.mcaddon", unpacked).ok());
    // The whole list is compared, so one extra file fails the test. The order is by byte: '.'
    // sorts before '/', which puts Blocks.mcpack ahead of Blocks/manifest.json, and capitals come
    // before the small n of notes.json.
    EXPECT_EQ(filesUnder(unpacked),
              (std::vector<std::string>{"Blocks.mcpack", "Blocks/manifest.json", "Blocks/pack_manifest.json",
                                        "Skins.mcpack", "Skins/manifest.json", "Skins/pack_manifest.json",
                                        "notes.json"}));
}

} // namespace
} // namespace harrowmere::program
