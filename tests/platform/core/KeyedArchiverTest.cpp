#include "platform/core/KeyedArchiver.h"

#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/PreferencesFile.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Data;
using platform::KeyedArchiver;
using platform::KeyedClasses;
using platform::KeyedCoding;
using platform::KeyedUnarchiver;
using platform::PropertyList;

// One value of each kind and children, as a class of the program would write them.
class Node : public KeyedCoding {
public:
    virtual ~Node() = default;
    std::string codingClassName() const override { return "Node"; }
    void encode(KeyedArchiver& archiver) const override {
        archiver.encodeBool("flag", flag);
        archiver.encodeInteger("count", count);
        archiver.encodeDouble("ratio", ratio);
        archiver.encodeString("name", name);
        archiver.encodeDoubles("point", point);
        archiver.encodeData("bytes", bytes);
        std::vector<const KeyedCoding*> list;
        for (const auto& child : children) {
            list.push_back(child.get());
        }
        archiver.encodeObjects("children", list);
        archiver.encodeString("$class", "Intruder");
    }
    void decode(KeyedUnarchiver& unarchiver) override {
        flag = unarchiver.decodeBool("flag").value_or(flag);
        count = unarchiver.decodeInteger("count").value_or(count);
        ratio = unarchiver.decodeDouble("ratio").value_or(ratio);
        name = unarchiver.decodeString("name").value_or(name);
        point = unarchiver.decodeDoubles("point", 2).value_or(point);
        bytes = unarchiver.decodeData("bytes").value_or(bytes);
        for (const auto& child : unarchiver.decodeObjects("children")) {
            children.push_back(std::dynamic_pointer_cast<Node>(child));
        }
        if (name == "refuse me") {
            unarchiver.fail("The node refuses its name.");
        }
    }

    bool flag = false;
    std::int64_t count = 0;
    double ratio = 0;
    std::string name;
    std::vector<double> point{0, 0};
    Data bytes;
    std::vector<std::shared_ptr<Node>> children;
};

class Other : public Node {
public:
    std::string codingClassName() const override { return "Other"; }
};

KeyedClasses nodes() {
    KeyedClasses classes;
    classes.allow<Node>("Node");
    return classes;
}

std::shared_ptr<Node> chain(int length) {
    auto root = std::make_shared<Node>();
    auto last = root;
    for (int index = 1; index < length; ++index) {
        auto next = std::make_shared<Node>();
        last->children.push_back(next);
        last = next;
    }
    return root;
}

Data bytesOf(const std::string& text) {
    return Data(text.begin(), text.end());
}

TEST(KeyedArchiverTest, AGraphComesBackWithEveryValueAndItsChildrenInOrder) {
    Node root;
    root.flag = true;
    root.count = std::numeric_limits<std::int64_t>::min();
    root.ratio = -0.125;
    root.name = "café";
    root.point = {1.5, -2};
    root.bytes = {0, 255, 10, 13};
    for (const char* name : {"first", "second"}) {
        auto child = std::make_shared<Node>();
        child->name = name;
        root.children.push_back(child);
    }

    const auto restored = KeyedUnarchiver::unarchivedObject(KeyedArchiver::archivedData(root), nodes());
    ASSERT_TRUE(restored) << restored.error().message();
    const auto node = std::dynamic_pointer_cast<Node>(*restored);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->flag);
    EXPECT_EQ(node->count, root.count);
    EXPECT_EQ(node->ratio, root.ratio);
    EXPECT_EQ(node->name, root.name);
    EXPECT_EQ(node->point, root.point);
    EXPECT_EQ(node->bytes, root.bytes);
    ASSERT_EQ(node->children.size(), 2U);
    EXPECT_EQ(node->children[0]->name, "first");
    EXPECT_EQ(node->children[1]->name, "second");
}

TEST(KeyedArchiverTest, ValuesOfAnotherKindKeepTheDefault) {
    // A hand-made archive: every value under its key has the wrong type.
    const PropertyList::Dictionary root = {{"$class", "Node"}, {"flag", 1},      {"count", 2.5},
                                           {"name", 7},        {"point", "1,2"}, {"bytes", "AA=="}};
    const PropertyList::Dictionary archive = {
        {"$archiver", "HarrowmereKeyedArchive"}, {"$version", 1}, {"$root", root}};
    const auto restored =
        KeyedUnarchiver::unarchivedObject(bytesOf(platform::encodePreferences(archive)), nodes());
    ASSERT_TRUE(restored) << restored.error().message();
    const auto node = std::dynamic_pointer_cast<Node>(*restored);
    EXPECT_FALSE(node->flag);
    EXPECT_EQ(node->count, 0);
    EXPECT_EQ(node->ratio, 0);
    EXPECT_EQ(node->name, "");
    EXPECT_EQ(node->point, (std::vector<double>{0, 0}));
    EXPECT_TRUE(node->bytes.empty());
}

TEST(KeyedArchiverTest, DamagedOrHostileArchivesAreRefusedWhole) {
    Node valid;
    valid.name = "kept";
    const Data good = KeyedArchiver::archivedData(valid);
    Other other;
    Node refusing;
    refusing.name = "refuse me";
    auto wide = std::make_shared<Node>();
    wide->children.assign(KeyedUnarchiver::kMaxObjects, std::make_shared<Node>());

    const auto archiveWith = [](PropertyList::Dictionary fields) {
        return bytesOf(platform::encodePreferences(fields));
    };
    struct Case {
        const char* what;
        Data data;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not an archive", bytesOf("{\"hello\": {\"text\": \"world\"}}")},
        {"truncated", Data(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"another version", archiveWith({{"$archiver", "HarrowmereKeyedArchive"},
                                         {"$version", 2},
                                         {"$root", PropertyList::Dictionary{{"$class", "Node"}}}})},
        {"a root that is no object",
         archiveWith({{"$archiver", "HarrowmereKeyedArchive"}, {"$version", 1}, {"$root", 5}})},
        {"an object without a class", archiveWith({{"$archiver", "HarrowmereKeyedArchive"},
                                                   {"$version", 1},
                                                   {"$root", PropertyList::Dictionary{{"name", "x"}}}})},
        {"a class not allowed", KeyedArchiver::archivedData(other)},
        {"children that are not a list",
         archiveWith({{"$archiver", "HarrowmereKeyedArchive"},
                      {"$version", 1},
                      {"$root", PropertyList::Dictionary{{"$class", "Node"}, {"children", 3}}}})},
        {"a class's own refusal", KeyedArchiver::archivedData(refusing)},
        {"nesting past the bound", KeyedArchiver::archivedData(*chain(KeyedUnarchiver::kMaxObjectDepth + 1))},
        {"too many objects", KeyedArchiver::archivedData(*wide)},
        {"too many bytes", Data(KeyedUnarchiver::kMaxArchiveBytes + 1, ' ')},
    };
    for (const Case& damaged : cases) {
        EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(damaged.data, nodes())) << damaged.what;
    }
    EXPECT_TRUE(KeyedUnarchiver::unarchivedObject(
        KeyedArchiver::archivedData(*chain(KeyedUnarchiver::kMaxObjectDepth)), nodes()))
        << "nesting at the bound";
    const auto kept = KeyedUnarchiver::unarchivedObject(good, nodes());
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::dynamic_pointer_cast<Node>(*kept)->name, "kept") << "the archive's own keys stay its own";
}

} // namespace
