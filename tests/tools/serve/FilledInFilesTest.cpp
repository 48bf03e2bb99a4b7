/*
 * Writes a text to a temporary file, has filledIn read it back through a descriptor and compares
 * the result with the text in which the service's address replaces each placeholder. The size is
 * passed apart from the file, so a test can claim one that the file does not have.
 */
#include "tools/serve/FilledInFiles.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace harrowmere::serve {
namespace {

namespace fs = std::filesystem;

class FilledInTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove(file); }

    // `text` filled in from a file, as the service reads it.
    std::optional<std::string> filledInFile(const std::string& text, std::uint64_t size) {
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before it is opened for reading.
        std::ofstream(file, std::ios::binary) << text;
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        auto filled = filledIn(descriptor, size, serviceAddressPlaceholder, "http://127.0.0.1:8");
        ::close(descriptor);
        return filled;
    }
    std::optional<std::string> filledInFile(const std::string& text) {
        return filledInFile(text, text.size());
    }

    fs::path file = fs::temp_directory_path() / ("filled-in-test-" + std::to_string(::getpid()));
};

TEST_F(FilledInTest, EveryPlaceholderIsReplacedAndNothingElse) {
    // Near misses stay as they are. In {{{service}}} the match starts at the second brace, and a
    // broken {{service} must not swallow the start of the real placeholder after it.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"{{service}}", "http://127.0.0.1:8"},
        {"a{{service}}b{{service}}", "ahttp://127.0.0.1:8bhttp://127.0.0.1:8"},
        {"{{{service}}}", "{http://127.0.0.1:8}"},
        {"{{service}{{service}}", "{{service}http://127.0.0.1:8"},
        {"{{servic", "{{servic"},
        {"{{SERVICE}}", "{{SERVICE}}"},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(filledInFile(example.text), example.expected) << example.text;
    }
}

// The file is read a megabyte at a time: a placeholder across two pieces is still one.
TEST_F(FilledInTest, APlaceholderAcrossTwoPiecesIsReplaced) {
    constexpr std::size_t piece = 1024 * 1024;
    // The placeholder has 11 characters, so these offsets leave 1, 5, 10 and none of them in the
    // first piece.
    for (const std::size_t before : {piece - 1, piece - 5, piece - 10, piece}) {
        const std::string text = std::string(before, 'x') + "{{service}}" + std::string(piece, 'y');
        const auto filled = filledInFile(text);
        ASSERT_TRUE(filled);
        EXPECT_EQ(*filled, std::string(before, 'x') + "http://127.0.0.1:8" + std::string(piece, 'y'))
            << before;
    }
}

TEST_F(FilledInTest, AFileShorterThanItsSizeSaidIsNotFilledIn) {
    // The file has 11 bytes where 100 were promised: the result is no text at all, not the part
    // that could be read.
    EXPECT_EQ(filledInFile("{{service}}", 100), std::nullopt);
}

} // namespace
} // namespace harrowmere::serve
