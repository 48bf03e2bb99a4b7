#include "platform/core/Result.h"

#include "platform/core/FileManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::Error;
using platform::ErrorDomain;
using platform::FileErrorCode;
using platform::Result;

enum class LoadStep { opened, counted };

Result<int> parseCount(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return Error{"'" + text + "' is not a count"};
    }
    return std::stoi(text);
}

Result<void> checkFile(bool present) {
    if (!present) {
        return Error{FileErrorCode::noSuchFile, "\"count.txt\" doesn't exist."};
    }
    return {};
}

// Passes every failure on unchanged and counts the steps it got past.
Result<std::vector<int>> loadCounts(bool present, const std::vector<std::string>& texts,
                                    std::vector<LoadStep>& steps) {
    TRY(checkFile(present));
    steps.push_back(LoadStep::opened);
    std::vector<int> counts;
    for (const auto& text : texts) {
        counts.push_back(TRY(parseCount(text)));
        steps.push_back(LoadStep::counted);
    }
    return counts;
}

TEST(ResultTest, TryGivesTheValueOrReturnsTheFailureWithItsCode) {
    struct Case {
        const char* what;
        bool present;
        std::vector<std::string> texts;
        std::vector<LoadStep> stepsTaken;
        std::optional<std::vector<int>> counts;
        std::string message;
        ErrorDomain domain;
    };
    const std::vector<Case> cases = {
        {"all read",
         true,
         {"3", "14"},
         {LoadStep::opened, LoadStep::counted, LoadStep::counted},
         {{3, 14}},
         "",
         ErrorDomain::general},
        {"nothing to read", true, {}, {LoadStep::opened}, {{}}, "", ErrorDomain::general},
        {"stops at the bad count",
         true,
         {"3", "x", "5"},
         {LoadStep::opened, LoadStep::counted},
         std::nullopt,
         "'x' is not a count",
         ErrorDomain::general},
        {"no file", false, {"3"}, {}, std::nullopt, "\"count.txt\" doesn't exist.", ErrorDomain::file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LoadStep> steps;
        const auto loaded = loadCounts(c.present, c.texts, steps);
        EXPECT_EQ(steps, c.stepsTaken);
        ASSERT_EQ(loaded.ok(), c.counts.has_value());
        if (loaded) {
            EXPECT_EQ(*loaded, *c.counts);
        } else {
            EXPECT_EQ(loaded.error().message(), c.message);
            EXPECT_EQ(loaded.error().domain(), c.domain);
        }
    }
}

TEST(ResultTest, ACodeMatchesOnlyInItsOwnFamily) {
    const Error missing{FileErrorCode::noSuchFile, "gone"};
    EXPECT_TRUE(missing.is(FileErrorCode::noSuchFile));
    EXPECT_FALSE(missing.is(FileErrorCode::writeFileExists));
    EXPECT_EQ(missing.codeAs<FileErrorCode>(), FileErrorCode::noSuchFile);
    // The same number in another family is another error.
    EXPECT_FALSE(missing.is(ErrorDomain::http, static_cast<int>(FileErrorCode::noSuchFile)));
    EXPECT_FALSE(missing.is(ErrorDomain::general, static_cast<int>(FileErrorCode::noSuchFile)));

    const Error plain{"no reason given"};
    EXPECT_EQ(plain.domain(), ErrorDomain::general);
    EXPECT_EQ(plain.codeAs<FileErrorCode>(), std::nullopt);
}

TEST(ResultTest, AValueThatOnlyMovesPassesThrough) {
    const auto make = [](bool succeed) -> Result<std::unique_ptr<int>> {
        if (!succeed) {
            return Error{"not made"};
        }
        return std::make_unique<int>(7);
    };
    const auto passOn = [&](bool succeed) -> Result<int> {
        const std::unique_ptr<int> made = TRY(make(succeed));
        return *made + 1;
    };
    ASSERT_TRUE(passOn(true).ok());
    EXPECT_EQ(*passOn(true), 8);
    EXPECT_EQ(passOn(false).error().message(), "not made");

    Result<void> done;
    EXPECT_TRUE(done.ok());
    done = Error{"later failure"};
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().message(), "later failure");
}

} // namespace
