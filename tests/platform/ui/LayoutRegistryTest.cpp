/*
 * Registers a nib, two scenes and a segue with the shared registry before each test, then builds
 * objects from them by name. The registry keeps factories, so a view or controller comes into
 * being when a test asks for its name. A segue asked of a scene's controller leads back to the
 * scenes of the same storyboard, and a name that was not registered ends the process.
 */
#include "platform/ui/controllers/LayoutRegistry.h"

#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/StoryboardSegue.h"
#include "platform/ui/views/Label.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>

namespace {

using platform::Object;
using platform::ui::Label;
using platform::ui::LayoutRegistry;
using platform::ui::NavigationController;
using platform::ui::StoryboardSegue;
using platform::ui::View;
using platform::ui::ViewController;

// A view whose outlet the nib connects.
class Card : public View {
public:
    // Weak, because the label is kept alive by its superview; the outlet expires once nothing else
    // holds the label.
    std::weak_ptr<Label> caption;
};

// A scene controller that hears which segue leads away from it.
class Picker : public ViewController {
public:
    void prepare(StoryboardSegue& segue, const std::shared_ptr<Object>&) override {
        prepared = segue.identifier();
        // The title set here shows later that the controller pushed is the same object that the
        // segue handed over.
        segue.destination()->setTitle("prepared");
    }
    std::string prepared;
};

class LayoutRegistryTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        auto& layouts = LayoutRegistry::shared();
        layouts.registerNib("Card", [](const std::shared_ptr<Object>& owner) {
            auto card = std::make_shared<Card>();
            auto caption = std::make_shared<Label>();
            card->addSubview(caption);
            card->caption = caption;
            // The owner gets the outlet only if it is a card; a null or different owner makes the
            // cast null and is passed over.
            if (auto ownerCard = std::dynamic_pointer_cast<Card>(owner)) {
                ownerCard->caption = caption;
            }
            return std::vector<std::shared_ptr<Object>>{card};
        });
        // The last argument makes this the scene that the storyboard starts with.
        layouts.registerScene(
            "Editor", "Picker", [] { return std::make_shared<Picker>(); }, true);
        layouts.registerScene("Editor", "Detail", [] { return std::make_shared<ViewController>(); });
        layouts.registerSegue("Editor", "ShowDetail", "Detail", StoryboardSegue::Kind::Show);
    }
};

TEST_F(LayoutRegistryTest, ANibBuildsItsTreeAndConnectsTheOwnersOutlets) {
    const auto owner = std::make_shared<Card>();

    const auto objects = LayoutRegistry::shared().instantiateNib("Card", owner);

    ASSERT_EQ(objects.size(), 1u);
    const auto card = std::dynamic_pointer_cast<Card>(objects.front());
    ASSERT_NE(card, nullptr);
    // Owner and built card point at one label, which lives on as a subview of the card in the
    // returned objects.
    EXPECT_EQ(owner->caption.lock(), card->caption.lock());
    EXPECT_EQ(card->caption.lock()->superview(), card);
}

TEST_F(LayoutRegistryTest, StoryboardScenesKnowTheirStoryboardAndFollowItsSegues) {
    const auto picker = std::dynamic_pointer_cast<Picker>(
        LayoutRegistry::shared().instantiateInitialViewController("Editor"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->storyboardName(), "Editor");
    // A segue of kind Show needs a navigation controller around the source, on which the
    // destination is pushed.
    const auto navigation = NavigationController::withRoot(picker);
    const auto window = std::make_shared<platform::ui::Window>();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();

    picker->performSegue("ShowDetail", nullptr);
    clock().advance(NavigationController::transitionDuration);

    EXPECT_EQ(picker->prepared, "ShowDetail");
    EXPECT_EQ(navigation->topViewController()->title(), "prepared");
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

using LayoutRegistryDeathTest = LayoutRegistryTest;

// Each death statement runs in a child process, so the registry here stays usable for the next
// one. The pattern asks for the missing name in quotes, not just for any failure.
TEST_F(LayoutRegistryDeathTest, AMissingLayoutStopsTheProgramNamingIt) {
    auto& layouts = LayoutRegistry::shared();
    EXPECT_DEATH(layouts.instantiateNib("VelkAllAppsCell"), "Fatal error: .*\"VelkAllAppsCell\"");
    EXPECT_DEATH(layouts.instantiateInitialViewController("FileBrowser"), "Fatal error: .*\"FileBrowser\"");
    EXPECT_DEATH(layouts.instantiateViewController("Editor", "VelkColorSelector"),
                 "Fatal error: .*\"VelkColorSelector\"");
    // The scene itself exists; only the segue name is unknown, so the failure comes from
    // performing it.
    const auto detail = layouts.instantiateViewController("Editor", "Detail");
    EXPECT_DEATH(detail->performSegue("ColorSelectSegue", nullptr), "Fatal error: .*\"ColorSelectSegue\"");
}

} // namespace
