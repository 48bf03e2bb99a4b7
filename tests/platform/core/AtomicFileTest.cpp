#include "platform/core/AtomicFile.h"

#include "platform/core/FileContents.h"
#include "tests/support/FreshHomeTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testsupport::FreshHomeTest {
protected:
    std::set<std::string> namesInHome() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(home())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporaryFile) {
    const fs::path file = home() / "data.json";
    EXPECT_TRUE(platform::writeFileAtomically(file, "first").ok());
    EXPECT_TRUE(platform::writeFileAtomically(file, "second").ok());
    EXPECT_EQ(platform::readFileContents(file), "second");
    EXPECT_EQ(namesInHome(), std::set<std::string>{"data.json"});
}

TEST_F(AtomicFileTest, AFailedRenameKeepsWhatWasThere) {
    // A non-empty folder cannot be replaced by a file.
    const fs::path target = home() / "folder";
    fs::create_directories(target / "inside");
    const platform::Result<void> written = platform::writeFileAtomically(target, "new");
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().message().find(target.string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(namesInHome(), std::set<std::string>{"folder"});

    EXPECT_FALSE(platform::writeFileAtomically(home() / "missing" / "file", "x").ok());
}

// Writers in several threads race on one file: none fails, a reader only ever sees one
// writer's whole contents, and no temporary file stays behind.
TEST_F(AtomicFileTest, ConcurrentWritersEachReplaceTheFileWhole) {
    const fs::path file = home() / "shared.json";
    constexpr int writers = 8;
    constexpr int writesEach = 40;
    const auto contentsOf = [](int writer) {
        return std::string(1000 + writer, static_cast<char>('a' + writer));
    };
    ASSERT_TRUE(platform::writeFileAtomically(file, contentsOf(0)).ok());

    std::vector<std::thread> threads;
    std::vector<int> failures(writers, 0);
    for (int writer = 0; writer < writers; ++writer) {
        threads.emplace_back([&, writer] {
            for (int write = 0; write < writesEach; ++write) {
                failures[writer] += !platform::writeFileAtomically(file, contentsOf(writer)).ok();
            }
        });
    }
    int torn = 0;
    for (int read = 0; read < 200; ++read) {
        const auto contents = platform::readFileContents(file);
        const int writer = contents && !contents->empty() ? (*contents)[0] - 'a' : -1;
        torn += writer < 0 || writer >= writers || *contents != contentsOf(writer);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(writers, 0));
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(namesInHome(), std::set<std::string>{"shared.json"});
}

} // namespace
