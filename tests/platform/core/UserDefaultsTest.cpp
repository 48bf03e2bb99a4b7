#include "platform/core/UserDefaults.h"

#include "platform/core/AppHome.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/PreferencesFile.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/StartingLine.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <set>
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

// A disk that is full while `diskFull` holds.
UserDefaults::FileWriter writerFailingWhile(const bool& diskFull) {
    return [&diskFull](const fs::path& path, std::string_view contents) {
        if (diskFull) {
            return platform::Result<void>(platform::Error{"No space left on device"});
        }
        return platform::writeFileAtomically(path, contents);
    };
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
        return platform::Result<void>(platform::Error{"killed"});
    };
    UserDefaults(file(), crashingWriter).set("score", 2);

    EXPECT_EQ(platform::readFileContents(file()), previous);
    UserDefaults restarted(file());
    EXPECT_EQ(restarted.integer("score"), 1);
    // The next write goes through despite the leftover temporary file.
    restarted.set("score", 3);
    EXPECT_EQ(UserDefaults(file()).integer("score"), 3);
    // Only the crash's own leftover and the lock's file stay beside the file.
    const auto leftovers =
        std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator());
    EXPECT_EQ(leftovers, 3);
}

TEST_F(UserDefaultsTest, AFailedWriteIsReportedAndRetriedBySynchronize) {
    bool diskFull = true;
    const auto writer = writerFailingWhile(diskFull);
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

// Two runs on one home, as two windows are: each sees what the other saved, and neither's save
// drops a key that the other changed.
TEST_F(UserDefaultsTest, TwoRunsOnOneFileKeepEachOthersChanges) {
    UserDefaults first(file());
    UserDefaults second(file());
    first.set("tutorialDisplayed", true);
    second.set("city", "Oslo");
    EXPECT_EQ(first.string("city"), "Oslo");
    EXPECT_EQ(second.boolean("tutorialDisplayed"), true);

    first.remove("city");
    second.set("canvas", Data{1, 2});
    EXPECT_EQ(first.data("canvas"), (Data{1, 2}));

    // A list that both extend a moment apart holds both entries.
    const auto append = [](std::string entry) {
        return [entry](std::optional<PropertyList> stored) {
            const auto* list = stored ? stored->as<PropertyList::Array>() : nullptr;
            auto extended = list != nullptr ? *list : PropertyList::Array{};
            extended.emplace_back(entry);
            return std::optional<PropertyList>(std::move(extended));
        };
    };
    EXPECT_TRUE(first.update("favoritesScreens", append("Home")));
    EXPECT_TRUE(second.update("favoritesScreens", append("Map")));
    // A value set() would refuse changes nothing.
    EXPECT_FALSE(first.update("favoritesScreens", [](auto) { return std::optional<PropertyList>("\xFF"); }));

    const UserDefaults restarted(file());
    EXPECT_EQ(restarted.boolean("tutorialDisplayed"), true);
    EXPECT_EQ(restarted.object("city"), std::nullopt);
    EXPECT_EQ(restarted.data("canvas"), (Data{1, 2}));
    EXPECT_EQ(restarted.array("favoritesScreens"), (PropertyList::Array{"Home", "Map"}));

    second.removePersistentDomain();
    EXPECT_EQ(first.object("canvas"), std::nullopt);
    EXPECT_EQ(first.object("favoritesScreens"), std::nullopt);
}

// A change that could not be saved stays in effect for its run over what others save, and a
// later save puts it beside theirs.
TEST_F(UserDefaultsTest, AnUnsavedChangeOutlivesOtherRunsSaves) {
    bool diskFull = true;
    const auto writer = writerFailingWhile(diskFull);
    UserDefaults failing(file(), writer);
    UserDefaults other(file());
    failing.set("mine", 1);
    other.set("theirs", 2);
    other.set("mine", 0);

    EXPECT_EQ(failing.integer("theirs"), 2);
    EXPECT_EQ(failing.integer("mine"), 1);
    diskFull = false;
    EXPECT_TRUE(failing.synchronize());
    const UserDefaults restarted(file());
    EXPECT_EQ(restarted.integer("mine"), 1);
    EXPECT_EQ(restarted.integer("theirs"), 2);
}

// Thirty runs of a small program save keys of their own and extend one list, all at once:
// every key and every entry survives, and a reader only ever finds a whole file.
TEST_F(UserDefaultsTest, ThirtyRunsSavingAtOnceLoseNothing) {
    constexpr int runs = 30;
    fs::create_directories(file().parent_path());
    testsupport::StartingLine line;
    for (int run = 0; run < runs; ++run) {
        line.start(HARROWMERE_DEFAULTS_SAVER, {file().string(), "run" + std::to_string(run)});
    }
    line.go();
    int reads = 0;
    int torn = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const bool finished = UserDefaults(file()).array("everyone").value_or(PropertyList::Array{}).size() ==
                              static_cast<std::size_t>(runs);
        if (const auto contents = platform::readFileContents(file())) {
            ++reads;
            torn += !platform::decodePreferences(*contents);
        }
        if (finished || std::chrono::steady_clock::now() > deadline) {
            break;
        }
    }
    for (const int status : line.waitForAll()) {
        EXPECT_EQ(status, 0);
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0);

    const UserDefaults stored(file());
    std::set<std::string> names;
    for (const PropertyList& entry : stored.array("everyone").value_or(PropertyList::Array{})) {
        names.insert(*entry.as<std::string>());
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(runs));
    for (int run = 0; run < runs; ++run) {
        const std::string name = "run" + std::to_string(run);
        EXPECT_EQ(stored.string(name + ".first"), name);
        EXPECT_EQ(stored.boolean(name + ".last"), true);
    }
    // Nothing but the file and its lock's file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 2);
}

} // namespace
