/*
 * Checks how a JSON answer turns into AllAppItem values and how an item's status, version and date
 * are presented. The item tests go through parse, which takes the list out of the answer with
 * appList and passes it to parseAppList. The shape test calls appList alone, because an answer it
 * refuses leaves nothing to read. The colour and text functions are called directly with plain
 * values.
 */
#include "menus/AllAppItem.h"

#include "menus/AppRowTexts.h"
#include "platform/core/JsonParser.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace colors = platform::graphics::colors;

// The checks are EXPECT, as ASSERT cannot be used in a function that returns a value. An answer
// without a list therefore fails the test and yields no items, instead of reading an empty
// optional.
std::vector<AllAppItem> parse(std::string_view answerJson) {
    const auto answer = platform::parseJson(answerJson);
    EXPECT_TRUE(answer.ok());
    const auto apps = VelkAllAppsHelper::appList(answer.value());
    EXPECT_TRUE(apps.has_value()) << answerJson;
    return apps ? VelkAllAppsHelper::parseAppList(*apps) : std::vector<AllAppItem>{};
}

TEST(AllAppItemTest, FieldsOfTheWrongTypeAreAbsentAndTheRestStays) {
    const auto apps = parse(R"({"result":[{"appID":7,"appName":"A","itunesVersionNumber":"2",
        "appCreationDate":12,"dataURL":"http%3A%2F%2Fh","itunesPublisher":"P","iconURL":"http://i"},{}]})");
    ASSERT_EQ(apps.size(), 2u);
    // The number 7 is refused where text is expected, and the text "2" where a number is.
    EXPECT_FALSE(apps[0].appID.has_value());
    EXPECT_FALSE(apps[0].itunesVersion.has_value());
    EXPECT_EQ(apps[0].appName, "A");
    EXPECT_EQ(apps[0].creationDate, 12);
    EXPECT_EQ(apps[0].publisher, "P");
    EXPECT_FALSE(apps[1].appName.has_value());
    EXPECT_TRUE(parse(R"({"result":[]})").empty());
}

TEST(AllAppItemTest, LatestStatusDateFirstAndUndatedLast) {
    const auto apps = parse(R"({"result":[{"appName":"none"},{"appName":"old","itunesStatusDate":100},
        {"appName":"text","itunesStatusDate":"300"},{"appName":"new","itunesStatusDate":200}]})");
    std::vector<std::string> names;
    for (const auto& app : apps) {
        names.push_back(*app.appName);
    }
    // Only the first two places are checked. "none" has no date and "text" has one of the wrong
    // type, so both count as undated.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "new");
    EXPECT_EQ(names[1], "old");
}

TEST(AllAppItemTest, TheStatusColourTellsWhereAnAppStands) {
    EXPECT_EQ(AllAppItem::statusColor("Ready For Sale"), colors::green);
    EXPECT_EQ(AllAppItem::statusColor("In Review"), colors::orange);
    // A rejection looks the same whoever rejected the app.
    EXPECT_EQ(AllAppItem::statusColor("Rejected"), colors::red);
    EXPECT_EQ(AllAppItem::statusColor("Developer Rejected"), colors::red);
    // Only a status written exactly is known; any other, or none, is grey.
    EXPECT_EQ(AllAppItem::statusColor("ready for sale"), colors::lightGray);
    EXPECT_EQ(AllAppItem::statusColor("Removed From Sale"), colors::lightGray);
    EXPECT_EQ(AllAppItem::statusColor(std::nullopt), colors::lightGray);
}

TEST(AllAppItemTest, AnswersOfAnotherShapeGiveNoList) {
    for (const char* answer :
         {R"({"result":{}})", R"([{"result":[]}])", R"({"other":[]})", R"({"result":[1]})"}) {
        // A single element that is not an object, as in [1], refuses the whole list.
        EXPECT_FALSE(VelkAllAppsHelper::appList(platform::parseJson(answer).value()).has_value()) << answer;
    }
}

TEST(AppRowTextsTest, VersionsAndCalendarYearDates) {
    EXPECT_EQ(versionText(3), "iTunes Version: 3.0");
    EXPECT_EQ(versionText(2.5), "iTunes Version: 2.5");
    // The text is the shortest that reads back as exactly the same double.
    EXPECT_EQ(versionText(0.1 + 0.2), "iTunes Version: 0.30000000000000004");
    // 30 December 2024, 12:00 UTC: the week-based year would already be 2025.
    const auto date = statusDateText(1735560000);
    // Noon UTC falls on 30 or 31 December in the zones from UTC-12 to UTC+14, so the year does not
    // depend on where the test runs.
    EXPECT_NE(date.find("/2024, "), std::string::npos) << date;
    EXPECT_TRUE(date.ends_with("AM") || date.ends_with("PM")) << date;
}

} // namespace
} // namespace harrowmere::fixtures
