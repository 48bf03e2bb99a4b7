/*
 * Checks packEntries and extractAll by what they leave on disk, inside a scratch folder that each
 * test gets from the fixture. The round trip packs a folder and unpacks it again, while the other
 * extraction tests feed extractAll archives built directly with minizip or damaged byte by byte. A
 * refusal has to return an error and also leave no target folder, escaped file or temporary
 * sibling. Several tests therefore count the direct children of the scratch root, so an extra file
 * written there changes the expected number.
 */
#include "platform/zip/ZipArchive.h"

#include "platform/core/FileContents.h"
#include "tests/support/TestFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <minizip/zip.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::zip::extractAll;
using platform::zip::packEntries;
using testsupport::filesUnder;
using testsupport::writeFile;

struct RawEntry {
    std::string name;
    std::string contents;
    // Zero records no Unix mode. The link case sets the file type bits here, which is what turns
    // its contents into a link target.
    unsigned long unixMode = 0;
    // Zero stores the bytes uncompressed, so the contents appear verbatim in the archive file. The
    // damage test depends on that to find its payload.
    int level = 0;
};

// Writes entries exactly as named, the way a hostile or careless archiver would.
void writeRawArchive(const fs::path& path, const std::vector<RawEntry>& entries) {
    zipFile file = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(file, nullptr);
    for (const auto& entry : entries) {
        zip_fileinfo info{};
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes, so S_IFLNK |
        // 0777, which is 0xA1FF, becomes 0xA1FF0000. The 3 << 8 passed below marks the entry as
        // made on Unix, which gives those bits their meaning.
        info.external_fa = entry.unixMode << 16;
        ASSERT_EQ(zipOpenNewFileInZip4_64(file, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          entry.level == 0 ? 0 : Z_DEFLATED, entry.level, 0, -MAX_WBITS,
                                          DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0, 0),
                  ZIP_OK);
        zipWriteInFileInZip(file, entry.contents.data(), static_cast<unsigned>(entry.contents.size()));
        zipCloseFileInZip(file);
    }
    // Closing writes the central directory at the end of the file, and without it the archive has
    // no index to read.
    zipClose(file, nullptr);
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run in parallel out of each other's
        // folders. A leftover folder with the same name is removed first, because the tests count
        // what is in root.
        root = fs::temp_directory_path() / ("zip-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Documents");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(ZipArchiveTest, PackedFoldersUnpackToTheSameFilesAtTheArchiveRoot) {
    // The pattern repeats after 251 bytes and includes zero bytes, so it shows up text-style
    // handling yet compresses well. Its 70,000 bytes also exceed 64 KiB.
    std::string binary(70'000, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<char>(i * 31 % 251);
    }
    writeFile(root / "Pack/pack_manifest.json", R"({"header":{}})");
    writeFile(root / "Pack/textures/blocks/stone.png", binary);
    writeFile(root / "Pack/textures/empty.json", "");
    fs::create_directories(root / "Pack/empty folder");
    writeFile(root / "Pack/.hidden/inside.txt", "kept inside folders");

    for (const int level : {0, 6}) {
        const fs::path archive = root / ("Pack" + std::to_string(level) + ".mcpack");
        std::vector<fs::path> entries;
        // Lists only the direct children of Pack, so archive names start below it and packEntries
        // has to walk into the folders itself. Dot names such as .hidden are listed too.
        for (const auto& item : fs::directory_iterator(root / "Pack")) {
            entries.push_back(item.path());
        }
        ASSERT_TRUE(packEntries(entries, archive, level).ok());
        const fs::path unpacked = root / ("Unpacked" + std::to_string(level));
        ASSERT_TRUE(extractAll(archive, unpacked).ok());
        EXPECT_EQ(filesUnder(unpacked), filesUnder(root / "Pack"));
        // filesUnder maps file paths to contents and has no entries for folders, so the empty one
        // needs its own check.
        EXPECT_TRUE(fs::is_directory(unpacked / "empty folder"));
    }
    EXPECT_LT(fs::file_size(root / "Pack6.mcpack"), fs::file_size(root / "Pack0.mcpack"));
}

TEST_F(ZipArchiveTest, UnpackingMergesIntoAnExistingFolderAndOverwritesItsFiles) {
    writeFile(root / "Documents/keep.txt", "mine");
    writeFile(root / "Documents/data/old.json", "old");
    // One name already exists and the other is new, which covers overwriting and adding inside the
    // same existing folder. keep.txt is not in the archive and has to survive.
    writeRawArchive(root / "a.zip", {{"data/old.json", "new"}, {"data/added.json", "added"}});
    ASSERT_TRUE(extractAll(root / "a.zip", root / "Documents").ok());
    EXPECT_EQ(filesUnder(root / "Documents"),
              (std::map<std::string, std::string>{
                  {"keep.txt", "mine"}, {"data/old.json", "new"}, {"data/added.json", "added"}}));
    EXPECT_FALSE(fs::exists(root / ".Documents.unpacking"));
}

TEST_F(ZipArchiveTest, RefusedArchivesWriteNothingAnywhere) {
    const std::string zeros(100'000, '\0');
    struct Case {
        const char* what;
        std::vector<RawEntry> entries;
        platform::zip::ExtractionLimits limits{};
    };
    // Each case breaks one rule. The first puts a good entry ahead of the bad one, so ok.txt must
    // not remain after the refusal. The zeros deflate to roughly a thousandth of their size, which
    // trips the ratio check. The last two sit just over their limits: 3 entries against 2, and 4 +
    // 4 = 8 bytes against 7.
    const std::vector<Case> cases = {
        {"parent folder", {{"ok.txt", "fine"}, {"../escaped.txt", "x"}}},
        {"nested parent folder", {{"a/../../escaped.txt", "x"}}},
        {"absolute path", {{"/tmp/escaped.txt", "x"}}},
        {"drive", {{"C:escaped.txt", "x"}}},
        {"backslash", {{"a\\escaped.txt", "x"}}},
        {"link", {{"link", "/etc/passwd", S_IFLNK | 0777}}},
        {"compression ratio", {{"bomb.bin", zeros, 0, 9}}},
        {"entry count", {{"1", "a"}, {"2", "b"}, {"3", "c"}}, {.maximumEntries = 2}},
        {"total size", {{"1", "abcd"}, {"2", "efgh"}}, {.maximumTotalBytes = 7}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const fs::path archive = root / "hostile.zip";
        // If writing the next archive fails, the previous case's file cannot be unpacked in its
        // place.
        fs::remove(archive);
        writeRawArchive(archive, testCase.entries);
        const auto extracted = extractAll(archive, root / "Documents/hostile", testCase.limits);
        ASSERT_FALSE(extracted.ok());
        EXPECT_FALSE(extracted.error().message().empty());
        // Even the target folder must not exist, so creating it before the refusal would fail
        // here.
        EXPECT_TRUE(fs::is_empty(root / "Documents"));
        EXPECT_FALSE(fs::exists(root / "escaped.txt"));
        // The two children are Documents and hostile.zip. Directory iteration includes dot names,
        // so a hidden working folder would be counted.
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2);
    }
}

TEST_F(ZipArchiveTest, DamagedArchivesAreRefusedAndLeaveNoHalfUnpackedFolder) {
    const std::string payload = "PAYLOAD-0123456789-PAYLOAD";
    // Both entries are stored uncompressed, so the payload can be found in the raw bytes. The
    // damage hits the second entry, so first.txt is intact and would be left behind by an unpacker
    // that writes straight to the target.
    writeRawArchive(root / "good.zip", {{"first.txt", "whole"}, {"second.txt", payload}});
    const std::string bytes = *platform::readFileContents(root / "good.zip");

    std::string badCrc = bytes;
    // Offset 3 is the L of PAYLOAD, and flipping 0x20 makes it a lower-case l. The length stays
    // the same, so only the stored checksum disagrees.
    badCrc[badCrc.find(payload) + 3] ^= 0x20;
    // Ends the file after PAYLO, which also cuts off the central directory behind the entries.
    const std::string truncated = bytes.substr(0, bytes.find(payload) + 5);

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"bad CRC", badCrc}, {"truncated", truncated}, {"not an archive", "<html>404</html>"}, {"empty", ""}};
    for (const auto& [what, contents] : cases) {
        SCOPED_TRACE(what);
        writeFile(root / "damaged.zip", contents);
        EXPECT_FALSE(extractAll(root / "damaged.zip", root / "Documents/damaged").ok());
        EXPECT_TRUE(fs::is_empty(root / "Documents"));
        // The three children are Documents, good.zip and damaged.zip.
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 3);
    }
}

TEST_F(ZipArchiveTest, PackingIntoAFolderThatCannotBeWrittenFailsWithoutAPartialArchive) {
    writeFile(root / "Pack/a.txt", "a");
    ASSERT_FALSE(packEntries({root / "Pack/a.txt"}, root / "missing folder/Pack.mcpack").ok());
    EXPECT_FALSE(fs::exists(root / "missing folder"));
    // Here the destination is writable and the source is missing, so the failure comes from
    // reading. Neither the final name nor the temporary name beside it may remain.
    EXPECT_FALSE(packEntries({root / "Pack/vanished.txt"}, root / "Pack.mcpack").ok());
    EXPECT_FALSE(fs::exists(root / "Pack.mcpack"));
    EXPECT_FALSE(fs::exists(root / ".Pack.mcpack.packing"));
}

} // namespace
