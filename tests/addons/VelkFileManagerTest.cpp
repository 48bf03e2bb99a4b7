/*
 * Exercises the file operations behind the add-on screens on real folders: listing, renaming,
 * packing, unpacking, reading and parsing JSON, along with the name rules they rest on. The tests
 * share one manager and work below the fixture's documents folder, comparing what is on disk
 * afterwards with what was put there. Failures come back as empty results, and most tests also
 * capture the console to see which of them are logged. Packing and unpacking are checked together,
 * since the archive made by one is renamed and fed to the other.
 */
#include "addons/VelkFileManager.h"

#include "addons/AddOnFileNames.h"
#include "foundation/FileManagerAssetColor.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/zip/ZipArchive.h"
#include "runtime/DocumentsDirectory.h"
#include "tests/addons/AddOnsFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;
using fixtures::filesUnder;
using fixtures::writeFile;

// The manager is the shared instance and is not owned here, so its current folder and accent
// colour are state that outlives a single call.
class VelkFileManagerTest : public fixtures::AddOnsFixture {
protected:
    void SetUp() override {
        AddOnsFixture::SetUp();
        manager = &VelkFileManager::shared();
    }
    VelkFileManager* manager = nullptr;
};

TEST(AddOnFileNamesTest, ExtensionsAndTheListingFilter) {
    struct Case {
        std::string_view extension, name;
        bool has;
    };
    // An upper-case extension matches a lower-case name, but an upper-case name does not match a
    // lower-case extension. The dot is required: "png" has no extension, while ".png" has one and
    // nothing before it.
    for (const auto& [extension, name, has] : std::initializer_list<Case>{{"mcpack", "Pack.mcpack", true},
                                                                          {"MCPACK", "Pack.mcpack", true},
                                                                          {"png", "Icon.PNG", false},
                                                                          {"png", "png", false},
                                                                          {"png", ".png", true},
                                                                          {"json", "a.json.bak", false}}) {
        EXPECT_EQ(hasFileExtension(extension, name), has) << extension << " " << name;
    }
    struct Listed {
        std::string_view name;
        bool listed;
    };
    // A name without a dot is listed, which lets folders such as "data" through; "My.Folder" is
    // judged by what follows its dot and left out. The pack_manifest.json and pack_icon.png files
    // are hidden by name, although other .json and .png files are shown.
    for (const auto& [name, listed] : std::initializer_list<Listed>{{"data", true},
                                                                    {"manifest.json", true},
                                                                    {".hidden.json", true},
                                                                    {"blocks.mcpack", true},
                                                                    {"stone.png", true},
                                                                    {"pack_manifest.json", false},
                                                                    {"pack_icon.png", false},
                                                                    {"Icon.PNG", false},
                                                                    {"notes.txt", false},
                                                                    {"old.mcaddon", false},
                                                                    {"level.dat", false},
                                                                    {"My.Folder", false}}) {
        EXPECT_EQ(isAddOnListedFile(name), listed) << name;
    }
    // Listed is reused here, with its flag meaning that the name may be given to an item. Refused
    // are the empty name, the two that stand for a folder itself or its parent, and those whose
    // separator would lead into another folder.
    for (const auto& [name, usable] : std::initializer_list<Listed>{{"Pack", true},
                                                                    {"My Pack", true},
                                                                    {"", false},
                                                                    {".", false},
                                                                    {"..", false},
                                                                    {"a/b", false},
                                                                    {"a\\b", false}}) {
        EXPECT_EQ(isUsableItemName(name), usable) << name;
    }
}

TEST_F(VelkFileManagerTest, ListingKeepsTheFileSystemsOrderAndFiltersUnlessAskedNotTo) {
    const fs::path folder = documents() / "Pack";
    for (const char* name : {"pack_icon.png", "pack_manifest.json", "manifest.json", "Icon.PNG", "notes.txt",
                             ".hidden.json", "old.mcaddon"}) {
        writeFile(folder / name, "x");
    }
    fs::create_directories(folder / "data");
    // The order of a directory_iterator is unspecified, so the expected order is read from the
    // same folder and not written out. std::erase_if keeps the order of what remains.
    std::vector<std::string> order;
    for (const auto& item : fs::directory_iterator(folder)) {
        order.push_back(item.path().filename().string());
    }
    std::vector<std::string> listed = order;
    std::erase_if(listed, [](const std::string& name) {
        return name != "data" && name != "manifest.json" && name != ".hidden.json";
    });
    EXPECT_EQ(manager->contentsOfDirectory(url(folder)), listed);
    EXPECT_EQ(manager->contentsOfDirectory(url(folder), false), order);

    platform::ConsoleCapture console;
    // A folder that cannot be read gives no list at all, which differs from the empty list of an
    // empty folder, and it is logged.
    EXPECT_EQ(manager->contentsOfDirectory(url(documents() / "missing")), std::nullopt);
    EXPECT_TRUE(console.contains("VelkFileManager read failed "));
}

TEST_F(VelkFileManagerTest, RenamingRetriesAfterDeletingAnItemInTheWay) {
    // An occupied target counts as one failed try, even when it is a file, which a plain POSIX
    // rename would silently replace. The manager then deletes the item and tries again, so those
    // cases log one line and still succeed.
    struct Case {
        const char* what;
        bool sourceExists;
        bool targetIsFolder;
        bool targetExists;
        bool renamed;
        std::size_t failureLines;
    };
    for (const auto& testCase : std::initializer_list<Case>{{"free target", true, false, false, true, 0},
                                                            {"file in the way", true, false, true, true, 1},
                                                            {"folder in the way", true, true, true, true, 1},
                                                            {"no source", false, false, true, false, 1}}) {
        SCOPED_TRACE(testCase.what);
        fs::remove_all(documents());
        if (testCase.sourceExists) {
            writeFile(documents() / "a.mcpack", "new");
        }
        // Writing "a.zip/inner" makes a.zip a folder that is not empty, so the retry has to remove
        // a whole tree.
        if (testCase.targetExists) {
            writeFile(documents() / (testCase.targetIsFolder ? "a.zip/inner" : "a.zip"), "old");
        }
        platform::ConsoleCapture console;
        const auto renamed = manager->renameItem(url(documents() / "a.mcpack"), "a.zip");
        EXPECT_EQ(renamed.has_value(), testCase.renamed);
        const auto lines = console.lines();
        EXPECT_EQ(std::ranges::count_if(lines,
                                        [](const std::string& line) {
                                            return line.starts_with("VelkFileManager rename failed ");
                                        }),
                  testCase.failureLines);
        if (testCase.renamed) {
            EXPECT_EQ(*renamed, url(documents() / "a.zip"));
            EXPECT_EQ(platform::readFileContents(documents() / "a.zip"), "new");
        } else {
            // With no source there is nothing to put in place of the old a.zip, so the failed
            // rename must not have deleted it.
            EXPECT_TRUE(fs::exists(documents() / "a.zip"));
        }
    }
}

TEST_F(VelkFileManagerTest, PackingAndUnpackingRoundTripBesideTheFolder) {
    const fs::path pack = documents() / "Pack";
    writeFile(pack / "pack_manifest.json", "{}");
    writeFile(pack / "textures/stone.png", "png bytes");
    writeFile(pack / ".DS_Store", "hidden");
    // This file occupies the name that zipFolder will use, which forces the delete and retry
    // checked below.
    writeFile(documents() / "Pack.mcpack", "an older export");

    platform::ConsoleCapture console;
    const auto archive = manager->zipFolder(url(pack), "mcpack");
    ASSERT_TRUE(archive);
    EXPECT_EQ(*archive, url(documents() / "Pack.mcpack"));
    EXPECT_TRUE(console.contains("VelkFileManager deleting file and retrying operation"));

    // The new name decides the folder: Copy.zip unpacks into Copy, so the result can be compared
    // with the untouched Pack.
    ASSERT_TRUE(manager->renameItem(*archive, "Copy.zip"));
    ASSERT_TRUE(manager->unzipItem(url(documents() / "Copy.zip"), true));
    EXPECT_FALSE(fs::exists(documents() / "Copy.zip"));
    // The hidden .DS_Store is not packed, so it is taken out of the expected files before the
    // comparison.
    auto expected = filesUnder(pack);
    expected.erase(".DS_Store");
    EXPECT_EQ(filesUnder(documents() / "Copy"), expected);

    // A bundle whose entries lie at its top level gets a folder of its own too.
    ASSERT_TRUE(manager->zipFolder(url(documents() / "Copy"), "zip"));
    fs::create_directories(documents() / "Bundle");
    fs::rename(documents() / "Copy.zip", documents() / "Bundle/Inner.zip");
    ASSERT_TRUE(manager->unzipItem(url(documents() / "Bundle/Inner.zip"), false));
    // The folder takes the archive's present name, not the name it was packed under:
    // "textures/stone.png" is expected as "Inner/textures/stone.png". Inner.zip itself is not
    // among the expected files, so it has to be gone after unpacking with false as well as with
    // true.
    std::map<std::string, std::string> inner;
    for (const auto& [name, contents] : expected) {
        inner.emplace("Inner/" + name, contents);
    }
    EXPECT_EQ(filesUnder(documents() / "Bundle"), inner);
}

// A bundle that holds nothing but a folder of its own name gives that folder; any other
// bundle is unpacked into a folder of its name, never into the folder that holds it.
TEST_F(VelkFileManagerTest, ABundleIsUnpackedIntoAFolderOfItsName) {
    // The unpacked names are relative to the Add folder and have to be given in sorted order,
    // because they are compared with the keys of a map.
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> unpacked;
    };
    // In the first case the hidden file does not count, so the bundle's Add folder becomes the
    // result and Blocks lies directly in it. In the second, notes.json lies beside that folder, so
    // the files end up under Add/Add. A lone folder of another name is kept inside Add, and so is
    // a lone file called Add, since it is no folder.
    for (const auto& [files, unpacked] : std::initializer_list<Case>{
             {{"Add/Blocks/manifest.json", ".DS_Store"}, {"Blocks/manifest.json"}},
             {{"Add/Blocks/manifest.json", "notes.json"}, {"Add/Blocks/manifest.json", "notes.json"}},
             {{"Blocks/manifest.json", "Skins/manifest.json"},
              {"Blocks/manifest.json", "Skins/manifest.json"}},
             {{"Other/manifest.json"}, {"Other/manifest.json"}},
             {{"Add"}, {"Add"}},
         }) {
        const auto source = home() / "source";
        fs::remove_all(source);
        fs::remove_all(documents());
        fs::create_directories(documents());
        // The diary stands for the user's own files beside the archive. It has to survive, and it
        // accounts for the extra one in the count at the end.
        writeFile(documents() / "diary.txt", "mine");
        for (const auto& file : files) {
            writeFile(source / file, "x");
        }
        // The items inside source are packed one by one, so that they form the archive's top level
        // and source itself does not appear in it.
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(source)) {
            entries.push_back(entry.path());
        }
        ASSERT_TRUE(platform::zip::packEntries(entries, documents() / "Add.zip", 0).ok());
        ASSERT_TRUE(manager->unzipItem(url(documents() / "Add.zip"), false)) << files.front();
        std::vector<std::string> found;
        for (const auto& [name, contents] : filesUnder(documents() / "Add")) {
            found.push_back(name);
        }
        EXPECT_EQ(found, unpacked) << files.front();
        EXPECT_EQ(filesUnder(documents()).size(), unpacked.size() + 1) << "the diary and the add-on only";
    }
}

// An error page saved under an archive's name is the example. Since it fails to unpack, the file
// is kept, unlike after a success, and no empty folder x is left behind.
TEST_F(VelkFileManagerTest, AFileThatIsNotAnArchiveStaysAndNothingIsUnpacked) {
    writeFile(documents() / "x.zip", "<html>Not Found</html>");
    platform::ConsoleCapture console;
    EXPECT_FALSE(manager->unzipItem(url(documents() / "x.zip"), true));
    EXPECT_TRUE(console.contains("VelkFileManager unzip file failed:  "));
    EXPECT_TRUE(fs::exists(documents() / "x.zip"));
    EXPECT_FALSE(fs::exists(documents() / "x"));
}

// Five calls give five lines, even where the folder does not change. Starting from the documents
// folder, the append leads to Pack and setting the same folder reports Pack again. The first
// delete returns to the documents folder, the second cannot go above it, and /etc is replaced by
// it.
TEST_F(VelkFileManagerTest, CurrentDirReportsEveryChangeAndStaysInsideTheDocumentsFolder) {
    platform::ConsoleCapture console;
    manager->appendToCurrentDir("Pack");
    manager->setCurrentDir(manager->currentDir());
    manager->deleteLastPathComponentOfCurrentDir();
    manager->deleteLastPathComponentOfCurrentDir();
    manager->setCurrentDir(url("/etc"));
    const std::string prefix = "Harrowmere.VelkFileManager **UPDATE** currentDir changed to '";
    const std::string pack = url(documents() / "Pack").absoluteString();
    const std::string docs = documentsDirectoryURL().absoluteString();
    EXPECT_EQ(console.lines(),
              (std::vector<std::string>{prefix + pack + "'", prefix + pack + "'", prefix + docs + "'",
                                        prefix + docs + "'", prefix + docs + "'"}));
}

// Unlike a failed listing, a missing file is not logged; the caller learns of it from the empty
// result alone.
TEST_F(VelkFileManagerTest, ReadingAMissingFileGivesNothingSilently) {
    platform::ConsoleCapture console;
    EXPECT_EQ(manager->readData(url(documents() / "missing.json")), std::nullopt);
    EXPECT_TRUE(console.lines().empty());
    writeFile(documents() / "a.json", "[1]");
    EXPECT_EQ(manager->readData(url(documents() / "a.json")), "[1]");
}

// The widgets read the colour through a free function, so setting it on the manager has to be
// enough to change what they get.
TEST_F(VelkFileManagerTest, TheAccentColourReachesTheSharedWidgets) {
    manager->assetColor = platform::graphics::Color{0.5, 0.25, 1, 1};
    EXPECT_EQ(fileManagerAssetColor(), manager->assetColor);
}

TEST_F(VelkFileManagerTest, EditedJsonKeepsItsMembersInOrderAndRefusesBadText) {
    const auto parsed =
        VelkFileManager::jsonObject(R"({"zeta":1,"alpha":{"b":true,"a":null},"mid":[1,"x"]})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->dump(), R"({"zeta":1,"alpha":{"b":true,"a":null},"mid":[1,"x"]})");
    // A bare string is accepted at the top level, not just an object or array.
    EXPECT_EQ(VelkFileManager::jsonObject("\"fragment\""), EditableJson("fragment"));
    platform::ConsoleCapture console;
    // These 300 brackets are balanced and so are valid JSON; they are refused for their depth
    // alone. Both this and the truncated object give an empty result and not an exception.
    EXPECT_EQ(VelkFileManager::jsonObject(std::string(300, '[') + std::string(300, ']')), std::nullopt);
    EXPECT_EQ(VelkFileManager::jsonObject("{\"a\":"), std::nullopt);
    EXPECT_TRUE(console.contains("VelkFileManager Error Function 'jsonObject(fromData:)' Line: 57 "));
}

} // namespace
} // namespace harrowmere
