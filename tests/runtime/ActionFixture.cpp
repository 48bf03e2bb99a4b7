/*
 * Supplies the shared setup for tests that run actions: a recording action, model screens, action
 * items, and readers that turn navigation and alert state into plain strings. SetUp registers the
 * runtime's actions and the test screen class, so items can then be resolved by their type text. A
 * test typically adds screens, passes an item to run, and compares stackIds or currentAlert with a
 * literal list. The recorded actions and the application model are shared objects, not members of
 * the fixture.
 */
#include "tests/runtime/ActionFixture.h"

#include "foundation/VelkViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "runtime/RuntimeActions.h"
#include "runtime/VelkApplication.h"
#include "tests/runtime/TestScreens.h"

namespace harrowmere::fixtures {

// The list is a function-local static that outlives each test. It is returned by reference so that
// SetUp can clear it.
std::vector<std::shared_ptr<RecordingAction>>& RecordingAction::performed() {
    static std::vector<std::shared_ptr<RecordingAction>> actions;
    return actions;
}

void RecordingAction::perform() {
    // Storing a shared pointer keeps the action alive after its dispatch ends, so tests can still
    // inspect its fields.
    performed().push_back(platform::sharedFrom(*this));
}

void ActionFixture::SetUp() {
    NavigationFixture::SetUp();
    RecordingAction::performed().clear();
    registerRuntimeActions(platform::ClassRegistry::shared());
    platform::ClassRegistry::shared().registerClass<TestScreen>(screenType);
}

// Appends to the shared application's screens without looking for an existing id, so a repeated id
// gives two entries.
std::shared_ptr<VelkScreen> ActionFixture::addScreen(std::string itemId) {
    auto screen = std::make_shared<VelkScreen>();
    // The nickname has to be copied before the next line moves itemId away.
    screen->itemNickname = itemId;
    screen->itemId = std::move(itemId);
    screen->itemType = screenType;
    screen->jsonVars = std::make_shared<const platform::Json>(platform::Json::object());
    VelkApplication::shared()->screens.push_back(screen);
    return screen;
}

// jsonVars is never null here; without settings it is an empty object. A test that needs absent
// settings must reset the pointer itself.
std::shared_ptr<VelkItem> ActionFixture::actionItem(std::string type, platform::Json settings) {
    auto item = std::make_shared<VelkItem>();
    item->itemType = std::move(type);
    item->jsonVars = std::make_shared<const platform::Json>(std::move(settings));
    return item;
}

void ActionFixture::run(const std::shared_ptr<VelkItem>& item,
                        const std::shared_ptr<platform::ui::NavigationController>& controller) {
    // An action item must yield no view controller to show, so the null result is checked on each
    // run.
    EXPECT_EQ(VelkApplication::shared()->handleTapToLoad(item, nullptr, controller), nullptr);
}

std::vector<std::string> ActionFixture::stackIds(const platform::ui::NavigationController& navigation) {
    std::vector<std::string> ids;
    for (const auto& controller : navigation.viewControllers()) {
        const auto screen = std::dynamic_pointer_cast<VelkViewController>(controller);
        // The placeholder keeps positions aligned: a plain controller below screen A gives "?",
        // "A".
        ids.push_back(screen ? screen->screenData()->itemId : "?");
    }
    return ids;
}

// An empty list means no alert. An alert without a message still has an empty second element, as
// in "Title", "", "OK", so buttons start at index 2.
std::vector<std::string> ActionFixture::currentAlert() {
    const auto alert = platform::ui::AlertView::current();
    if (alert == nullptr) {
        return {};
    }
    std::vector<std::string> contents{alert->title(), alert->message().value_or("")};
    for (auto& title : alert->answerTitles()) {
        contents.push_back(std::move(title));
    }
    return contents;
}

} // namespace harrowmere::fixtures
