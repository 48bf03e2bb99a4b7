#include "platform/core/SharedFromThis.h"

#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

namespace {

class Shared : public std::enable_shared_from_this<Shared> {
public:
    virtual ~Shared() = default;
};

class Intermediate : public Shared {};

class Labelled {
public:
    virtual ~Labelled() = default;
    int label = 0;
};

// Two levels below the class that enables sharing, and not at offset zero within it, so the cast
// must adjust the pointer.
class Leaf final : public Labelled, public Intermediate {};

class Unshared {};

template <class T>
concept Shareable = requires(T& object) {
    platform::sharedFrom(object);
};

static_assert(std::is_same_v<decltype(platform::sharedFrom(std::declval<Leaf&>())), std::shared_ptr<Leaf>>);
static_assert(
    std::is_same_v<decltype(platform::weakFrom(std::declval<const Leaf&>())), std::weak_ptr<const Leaf>>);
static_assert(!Shareable<Unshared>);

TEST(SharedFromThisTest, SharesTheOwnersObjectAndTheWeakPointerExpiresWithIt) {
    auto leaf = std::make_shared<Leaf>();
    leaf->label = 7;
    const auto weak = platform::weakFrom(*leaf);
    {
        const auto shared = platform::sharedFrom(*leaf);
        EXPECT_EQ(shared.get(), leaf.get());
        EXPECT_EQ(leaf.use_count(), 2);
    }
    EXPECT_EQ(weak.lock()->label, 7);
    leaf.reset();
    EXPECT_TRUE(weak.expired());
}

} // namespace
