#include "platform/core/UserDefaults.h"

#include "platform/core/AppHome.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/JsonParser.h"
#include "tests/support/FreshHomeTest.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::Data;
using platform::Date;
using platform::PropertyList;
using platform::UserDefaults;
namespace fs = std::filesystem;

void writeFile(const fs::path& file, std::string_view contents) {
    std::ofstream(file, std::ios::binary) << contents;
}

class UserDefaultsTest : public testsupport::FreshHomeTest {
protected:
    fs::path file() const { return platform::AppHome::shared().preferences() / "Test.json"; }
};

TEST_F(UserDefaultsTest, EveryTypeComesBackAfterARestart) {
    const PropertyList::Dictionary nested = {
        {"when", Date{-12.25}},
        {"list", PropertyList::Array{1, "two", 3.5, false, Data{}}},
        {"deeper", PropertyList::Dictionary{{"k", "v"}}},
    };
    {
        UserDefaults defaults(file());
        EXPECT_TRUE(defaults.set("text", "caf\xC3\xA9 \"quoted\"\n"));
        EXPECT_TRUE(defaults.set("empty", ""));
        EXPECT_TRUE(defaults.set("integer", std::int64_t{INT64_MIN}));
        EXPECT_TRUE(defaults.set("one", 1));
        EXPECT_TRUE(defaults.set("real", 0.1));
        EXPECT_TRUE(defaults.set("wholeReal", 2.0));
        EXPECT_TRUE(defaults.set("nan", std::numeric_limits<double>::quiet_NaN()));
        EXPECT_TRUE(defaults.set("infinity", -std::numeric_limits<double>::infinity()));
        EXPECT_TRUE(defaults.set("true", true));
        EXPECT_TRUE(defaults.set("date", Date{1700000000.125}));
        EXPECT_TRUE(defaults.set("data", Data{0, 1, 2, 0xFE, 0xFF}));
        EXPECT_TRUE(defaults.set("array", PropertyList::Array{"a", PropertyList::Dictionary{}}));
        EXPECT_TRUE(defaults.set("dictionary", nested));
    }

    const UserDefaults restarted(file());
    EXPECT_EQ(restarted.string("text"), "caf\xC3\xA9 \"quoted\"\n");
    EXPECT_EQ(restarted.string("empty"), "");
    EXPECT_EQ(restarted.integer("integer"), INT64_MIN);
    EXPECT_EQ(restarted.integer("one"), 1);
    EXPECT_EQ(restarted.object("real"), PropertyList(0.1));
    EXPECT_EQ(restarted.object("wholeReal"), PropertyList(2.0));
    EXPECT_TRUE(std::isnan(restarted.number("nan").value_or(0)));
    EXPECT_EQ(restarted.number("infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(restarted.boolean("true"), true);
    EXPECT_EQ(restarted.date("date"), Date{1700000000.125});
    EXPECT_EQ(restarted.data("data"), (Data{0, 1, 2, 0xFE, 0xFF}));
    EXPECT_EQ(restarted.array("array"), (PropertyList::Array{"a", PropertyList::Dictionary{}}));
    EXPECT_EQ(restarted.dictionary("dictionary"), nested);
}

TEST_F(UserDefaultsTest, TypedReadsGiveOnlyTheStoredType) {
    UserDefaults defaults(file());
    defaults.set("flag", true);
    defaults.set("count", 12);
    defaults.set("ratio", 0.5);
    defaults.set("name", "12");

    EXPECT_EQ(defaults.integer("flag"), std::nullopt);
    EXPECT_EQ(defaults.number("flag"), std::nullopt);
    EXPECT_EQ(defaults.boolean("count"), std::nullopt);
    EXPECT_EQ(defaults.string("count"), std::nullopt);
    EXPECT_EQ(defaults.integer("name"), std::nullopt);
    EXPECT_EQ(defaults.integer("ratio"), std::nullopt);
    EXPECT_EQ(defaults.number("count"), 12.0);
    EXPECT_EQ(defaults.number("ratio"), 0.5);
    EXPECT_EQ(defaults.date("ratio"), std::nullopt);
    EXPECT_EQ(defaults.string("missing"), std::nullopt);
}

TEST_F(UserDefaultsTest, RemovingAKeyOrTheWholeDomainLasts) {
    {
        UserDefaults defaults(file());
        defaults.set("a", 1);
        defaults.set("b", 2);
        defaults.remove("a");
        defaults.remove("never there");
    }
    {
        UserDefaults restarted(file());
        EXPECT_EQ(restarted.object("a"), std::nullopt);
        EXPECT_EQ(restarted.integer("b"), 2);
        restarted.removePersistentDomain();
        EXPECT_EQ(restarted.object("b"), std::nullopt);
    }
    EXPECT_EQ(UserDefaults(file()).object("b"), std::nullopt);
}

TEST_F(UserDefaultsTest, RefusedValuesChangeNothing) {
    UserDefaults defaults(file());
    defaults.set("kept", "before");
    PropertyList deep = 1;
    for (int i = 0; i <= UserDefaults::maximumNesting; ++i) {
        deep = PropertyList::Array{deep};
    }
    EXPECT_FALSE(defaults.set("kept", deep));
    EXPECT_FALSE(defaults.set("kept", "bad \xFF"));
    EXPECT_FALSE(defaults.set("kept", PropertyList::Dictionary{{"\xC0", 1}}));
    EXPECT_FALSE(defaults.set("bad key \xFF", 1));
    EXPECT_EQ(defaults.string("kept"), "before");
    EXPECT_EQ(UserDefaults(file()).string("kept"), "before");
}

TEST_F(UserDefaultsTest, ACrashBeforeTheRenameLeavesThePreviousFile) {
    UserDefaults(file()).set("score", 1);
    const std::optional<std::string> previous = platform::readFileContents(file());
    ASSERT_TRUE(previous);

    // The process dies after writing part of the temporary file, before the rename.
    const auto crashingWriter = [](const fs::path& path, std::string_view contents) {
        fs::path temporary = path;
        temporary += ".tmp";
        writeFile(temporary, contents.substr(0, contents.size() / 2));
        return std::optional<platform::Failure>(platform::Failure{"killed"});
    };
    UserDefaults(file(), crashingWriter).set("score", 2);

    EXPECT_EQ(platform::readFileContents(file()), previous);
    UserDefaults restarted(file());
    EXPECT_EQ(restarted.integer("score"), 1);
    // The next write goes through despite the leftover temporary file.
    restarted.set("score", 3);
    EXPECT_EQ(UserDefaults(file()).integer("score"), 3);
    // Only the crash's own leftover stays beside the file.
    const auto leftovers =
        std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator());
    EXPECT_EQ(leftovers, 2);
}

TEST_F(UserDefaultsTest, AFailedWriteIsReportedAndRetriedBySynchronize) {
    bool diskFull = true;
    const auto writer = [&diskFull](const fs::path& path, std::string_view contents) {
        if (diskFull) {
            return std::optional<platform::Failure>(platform::Failure{"No space left on device"});
        }
        return platform::writeFileAtomically(path, contents);
    };
    UserDefaults defaults(file(), writer);
    platform::ConsoleCapture console;
    defaults.set("name", "Ann");
    EXPECT_TRUE(console.contains("No space left on device"));
    EXPECT_EQ(defaults.string("name"), "Ann");
    EXPECT_FALSE(defaults.synchronize());

    diskFull = false;
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults(file()).string("name"), "Ann");
}

TEST_F(UserDefaultsTest, ACorruptFileIsMovedAsideAndReported) {
    for (const std::string_view corrupt :
         {std::string_view("{\"name\": {\"text\": \"Ann\""), std::string_view("{\"name\": \"Ann\"}"),
          std::string_view("{\"n\": {\"integer\": 1.5}}"), std::string_view("{\"d\": {\"data\": \"A===\"}}"),
          std::string_view("[]"), std::string_view("")}) {
        SCOPED_TRACE(std::string(corrupt));
        fs::remove_all(file().parent_path());
        fs::create_directories(file().parent_path());
        writeFile(file(), corrupt);
        platform::ConsoleCapture console;

        UserDefaults defaults(file());

        EXPECT_TRUE(console.contains(file().string() + " could not be read"));
        EXPECT_EQ(defaults.object("name"), std::nullopt);
        fs::path aside = file();
        aside += ".corrupt";
        EXPECT_EQ(platform::readFileContents(aside), corrupt);
        EXPECT_FALSE(fs::exists(file()));
    }
}

TEST_F(UserDefaultsTest, AnotherCorruptFileDoesNotReplaceTheOneSetAside) {
    fs::create_directories(file().parent_path());
    writeFile(file(), "first");
    UserDefaults{file()}.set("fresh", true);
    writeFile(file(), "second");
    const UserDefaults defaults(file());

    EXPECT_EQ(platform::readFileContents(fs::path(file()) += ".corrupt"), "first");
    EXPECT_EQ(platform::readFileContents(fs::path(file()) += ".corrupt-2"), "second");
}

TEST_F(UserDefaultsTest, SuitesAreSharedSeparateFilesAndCanBeMadeUnavailable) {
    const std::shared_ptr<UserDefaults> group = UserDefaults::suite("vurov.avu.zoruvar.ivid");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(UserDefaults::suite("vurov.avu.zoruvar.ivid"), group);
    group->set("widgetJSON", PropertyList::Dictionary{{"a", "b"}});
    UserDefaults::standard().set("tutorialDisplayed", true);

    const fs::path preferences = platform::AppHome::shared().preferences();
    EXPECT_EQ(UserDefaults(preferences / "vurov.avu.zoruvar.ivid.json").dictionary("widgetJSON"),
              (PropertyList::Dictionary{{"a", "b"}}));
    EXPECT_EQ(UserDefaults(preferences / "Harrowmere.json").boolean("tutorialDisplayed"), true);
    EXPECT_EQ(group->object("tutorialDisplayed"), std::nullopt);

    for (const std::string_view refused : {"", ".", "..", "a/b", "../escape", "Harrowmere", "bad\xFF"}) {
        SCOPED_TRACE(std::string(refused));
        EXPECT_EQ(UserDefaults::suite(refused), nullptr);
    }

    UserDefaults::setSuiteAvailable("vurov.avu.zoruvar.ivid", false);
    EXPECT_EQ(UserDefaults::suite("vurov.avu.zoruvar.ivid"), nullptr);
    UserDefaults::setSuiteAvailable("vurov.avu.zoruvar.ivid", true);
    EXPECT_EQ(UserDefaults::suite("vurov.avu.zoruvar.ivid"), group);
}

// Thirty program instances on one home save at once: none reports a failure, and a reader
// only ever finds a whole file.
TEST_F(UserDefaultsTest, ConcurrentProcessesSavingOneFileEachWriteItWhole) {
    constexpr int instances = 30;
    constexpr int savesEach = 20;
    UserDefaults(file()).set("instance", -1);
    std::vector<pid_t> children;
    for (int instance = 0; instance < instances; ++instance) {
        const pid_t child = ::fork();
        if (child == 0) {
            UserDefaults defaults(file());
            int failures = 0;
            for (int save = 0; save < savesEach; ++save) {
                failures += !defaults.set("instance", instance) || !defaults.synchronize();
            }
            ::_exit(failures);
        }
        children.push_back(child);
    }
    int torn = 0;
    for (int read = 0; read < 300; ++read) {
        const auto contents = platform::readFileContents(file());
        torn += !contents || !platform::parseJson(*contents);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(torn, 0);
    const auto last = UserDefaults(file()).integer("instance");
    ASSERT_TRUE(last);
    EXPECT_GE(*last, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);
}

} // namespace
