#include "addons/EditableJson.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace harrowmere {
namespace {

// Every edit the workshop makes, applied to an object of one size after another across the
// point where the index starts, gives what nlohmann's own ordered object gives.
TEST(EditableJsonTest, EditsGiveWhatAnOrderedObjectGivesAtEverySize) {
    std::mt19937 random(7);
    for (const int size : {0, 3, 8, 9, 17, 200}) {
        SCOPED_TRACE(size);
        EditableJson edited = EditableJson::object();
        nlohmann::ordered_json expected = nlohmann::ordered_json::object();
        for (int step = 0; step < size * 6 + 10; ++step) {
            const std::string key = "k" + std::to_string(random() % static_cast<unsigned>(size + 3));
            switch (random() % 6) {
            case 0:
            case 1:
                edited[key] = step;
                expected[key] = step;
                break;
            case 2:
                EXPECT_EQ(edited.erase(key), expected.erase(key));
                break;
            case 3:
                if (!edited.empty()) {
                    const auto offset = static_cast<std::ptrdiff_t>(random() % edited.size());
                    edited.erase(std::next(edited.begin(), offset));
                    expected.erase(std::next(expected.begin(), offset));
                }
                break;
            case 4:
                EXPECT_EQ(edited.contains(key), expected.contains(key));
                EXPECT_EQ(edited.value(key, -1), expected.value(key, -1));
                break;
            default:
                edited.emplace(key, -step);
                expected.emplace(key, -step);
                break;
            }
        }
        EXPECT_EQ(edited.dump(), expected.dump());
        const EditableJson copied = edited;
        EXPECT_EQ(copied, edited);
    }
}

// A file of a hundred thousand keys reads in its order, every key is found, and removing one
// from the middle leaves the others found.
TEST(EditableJsonTest, AHundredThousandKeysKeepTheirOrderAndAreEachFound) {
    constexpr int keys = 100000;
    std::string text = "{";
    for (int key = 0; key < keys; ++key) {
        text += (key == 0 ? "\"k" : ",\"k") + std::to_string(key) + "\":" + std::to_string(key);
    }
    text += "}";
    auto parsed = parseEditableJson(text);
    ASSERT_TRUE(parsed) << parsed.error().message();
    EditableJson& object = *parsed;
    ASSERT_EQ(object.size(), static_cast<std::size_t>(keys));
    EXPECT_EQ(object.dump(), text);
    for (int key = 0; key < keys; ++key) {
        const auto found = object.find("k" + std::to_string(key));
        ASSERT_NE(found, object.end()) << key;
        ASSERT_EQ(*found, key);
    }

    object.erase("k50000");
    object["added"] = true;
    EXPECT_FALSE(object.contains("k50000"));
    EXPECT_EQ(object["k50001"], 50001);
    EXPECT_EQ(object["k99999"], 99999);
    EXPECT_EQ(std::prev(object.end()).key(), "added");
    EXPECT_EQ(std::next(object.begin(), 50000).key(), "k50001");
}

} // namespace
} // namespace harrowmere
