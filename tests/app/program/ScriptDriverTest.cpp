/*
 * Runs script commands inside the test process against a small scene and compares the outcome as
 * text, either "ran" or the failure message. Scene builds the window with its views and hands the
 * window to a session; its run method parses a script and gives the commands to a ScriptDriver.
 * One test puts covers over the scene before the script starts, and the other turns the picker,
 * whose choices Berths records.
 */
#include "app/program/ScriptDriver.h"

#include "app/program/ProgramSession.h"
#include "foundation/UI.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/PickerView.h"
#include "runtime/VelkApplication.h"
#include "tests/support/system/SystemFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace harrowmere::program {
namespace {

using platform::graphics::Rect;

// Forty berths on one wheel, counting what the person chose.
class Berths final : public platform::ui::PickerViewDataSource, public platform::ui::PickerViewDelegate {
public:
    int numberOfComponents(platform::ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(platform::ui::PickerView&, int) override { return 40; }
    std::optional<std::string> titleForRow(platform::ui::PickerView&, int row, int) override {
        // Rows count from 0 but titles from 1, so row 30 is "Berth 31" and the last row is "Berth
        // 40".
        return "Berth " + std::to_string(row + 1);
    }
    void didSelectRow(platform::ui::PickerView&, int row, int) override { chosen.push_back(row); }

    std::vector<int> chosen;
};

// A loaded root screen with a label, a button and a picker, as the program holds it.
struct Scene {
    Scene() {
        window->makeKeyAndVisible();
        window->setRootViewController(screen);
        // The application object is shared beyond this scene, so every new Scene has to put its
        // own screen there.
        VelkApplication::shared()->rootNav = screen;
        auto label = std::make_shared<platform::ui::Label>(Rect{20, 100, 200, 30});
        label->setText("Tide");
        screen->view()->addSubview(label);
        auto button = std::make_shared<platform::ui::Button>(Rect{20, 200, 100, 44});
        button->setTitle("Ring", platform::ui::controlState::Normal);
        // The action keeps a pointer to this Scene, so a Scene must stay where it was built and
        // not be copied or moved.
        button->addAction(platform::ui::controlEvent::TouchUpInside,
                          [this](platform::ui::Control&) { ++rings; });
        screen->view()->addSubview(button);
        picker->setDataSource(berths);
        picker->setDelegate(berths);
        screen->view()->addSubview(picker);
    }

    // "ran" when every command ran, else the failure's message.
    std::string run(const std::string& script) {
        auto commands = parseScript(script);
        EXPECT_TRUE(commands) << commands.error().message();
        // EXPECT only records the failure and goes on, so this return is what keeps the missing
        // commands from being dereferenced below.
        if (!commands) {
            return commands.error().message();
        }
        // The driver is new for each call but the session and the views stay, so a later script
        // carries on from where the last one left the scene.
        const platform::Result<void> ran = ScriptDriver(session).run(*commands);
        return ran ? "ran" : ran.error().message();
    }

    std::shared_ptr<platform::ui::Window> window =
        std::make_shared<platform::ui::Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<platform::ui::ViewController> screen = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<platform::ui::PickerView> picker = std::make_shared<platform::ui::PickerView>(
        Rect{0, 400, 375, platform::ui::PickerView::standardHeight});
    std::shared_ptr<Berths> berths = std::make_shared<Berths>();
    // Declared after window because members are initialised in the order of their declaration and
    // this one takes the window.
    ProgramSession session{window};
    int rings = 0;
};

using ScriptDriverTest = fixtures::SystemFixture;

TEST_F(ScriptDriverTest, CommandsAimedAtCoveredViewsFailNamingTheCover) {
    // Captures the fixture for its clock: the fade is moved on by advancing that clock, not by
    // real waiting.
    const auto loadingOverlay = [this](Scene&) {
        UI::shared().fadeInLoadingScreen();
        clock().advance(1);
    };
    const auto presented = [](Scene& scene) {
        auto sheet = std::make_shared<platform::ui::ViewController>();
        sheet->setModalPresentationStyle(platform::ui::ModalPresentationStyle::OverFullScreen);
        scene.screen->present(sheet, false);
    };
    const struct {
        const char* name;
        std::function<void(Scene&)> cover;
        const char* script;
        std::string outcome;
    } cases[] = {
        {"nothing over them", [](Scene&) {}, "expect Tide\ntap Ring\nexpect-not Berth 9", "ran"},
        {"the loading overlay", loadingOverlay, "expect-not Tide\nexpect Tide",
         "script line 2 'expect Tide': expected 'Tide' to be shown, but 'Tide' is covered by "
         "ActivityIndicatorView (0,0 375x667)"},
        {"the loading overlay", loadingOverlay, "tap Ring",
         "script line 1 'tap Ring': 'Ring' is covered by ActivityIndicatorView (0,0 375x667)"},
        {"the loading overlay", loadingOverlay, "pick Berth 3",
         "script line 1 'pick Berth 3': the picker is covered by ActivityIndicatorView (0,0 375x667)"},
        {"a presented screen", presented, "tap Ring",
         "script line 1 'tap Ring': 'Ring' is covered by presented ViewController"},
    };
    for (const auto& example : cases) {
        Scene scene;
        example.cover(scene);
        EXPECT_EQ(scene.run(example.script), example.outcome) << example.name << ": " << example.script;
        // The script that succeeds taps Ring once. In the other cases the count must stay 0, which
        // proves that a refused command did not reach the button all the same.
        EXPECT_EQ(scene.rings, example.outcome == "ran" ? 1 : 0) << example.name << ": " << example.script;
    }
}

TEST_F(ScriptDriverTest, PickTurnsTheWheelToTheRowAndSelectsItAsAFingerWould) {
    Scene scene;
    EXPECT_EQ(scene.run("pick Berth 2"), "ran");
    // Berth 2 is row 1. Comparing the whole list also shows that the choice was reported exactly
    // once.
    EXPECT_EQ(scene.berths->chosen, std::vector<int>{1});
    // From row 1 to row 30 the wheel has far to turn. Only the last reported choice is compared,
    // so reports on the way would be accepted; going to Berth 1 afterwards tests the way back.
    EXPECT_EQ(scene.run("pick Berth 31\nexpect Berth 31"), "ran");
    EXPECT_EQ(scene.picker->selectedRowInComponent(0), 30);
    EXPECT_EQ(scene.berths->chosen.back(), 30);
    EXPECT_EQ(scene.run("pick Berth 1"), "ran");
    EXPECT_EQ(scene.picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(scene.berths->chosen.back(), 0);

    // The wheel ends at Berth 40, so this is the first title past the end.
    EXPECT_EQ(scene.run("pick Berth 41"),
              "script line 1 'pick Berth 41': no row of the picker shows 'Berth 41'");
    // Comes last because the scene has no picker afterwards. The message must differ from the one
    // for a missing row.
    scene.picker->removeFromSuperview();
    EXPECT_EQ(scene.run("pick Berth 1"), "script line 1 'pick Berth 1': no picker is shown");
}

} // namespace
} // namespace harrowmere::program
