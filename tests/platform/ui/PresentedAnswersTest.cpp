// Alerts, sheets and pickers: what they show, and what happens when a person answers them.
#include "platform/core/ConsoleLog.h"
#include "platform/core/Settings.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/DocumentInteractionController.h"
#include "platform/ui/controllers/ImagePickerController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/NavigationItem.h"
#include "tests/platform/ui/WindowTest.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::ui::ActivityViewController;
using platform::ui::AlertAction;
using platform::ui::AlertActionStyle;
using platform::ui::AlertController;
using platform::ui::AlertControllerStyle;
using platform::ui::AlertView;
using platform::ui::ViewController;
using platform::ui::Window;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts every test with `screen` shown in the window of the base fixture. The base's `SetUp` must
// run first, before `show` is called.
class PresentedAnswersTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        show(screen);
    }

    // Builds an alert with "Refresh" at index 0 and "Cancel" at index 1, whose handlers append
    // their own title to `chosen`. The handlers keep the raw pointer, so the vector must outlive
    // any answer given to the alert.
    std::shared_ptr<AlertController> errorAlert(std::vector<std::string>* chosen) {
        auto alert = std::make_shared<AlertController>("Error", "The configuration could not be loaded.",
                                                       AlertControllerStyle::Alert);
        for (const char* title : {"Refresh", "Cancel"}) {
            alert->addAction(std::make_shared<AlertAction>(
                title, AlertActionStyle::Default,
                [chosen](AlertAction& action) { chosen->push_back(action.title()); }));
        }
        return alert;
    }

    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
};

TEST_F(PresentedAnswersTest, AnAlertIsADrawnCardInThePresentedChain) {
    std::vector<std::string> chosen;
    const auto alert = errorAlert(&chosen);

    // Animated, yet the test moves no clock before its checks: the alert is in the chain and its
    // view in the window as soon as the call returns.
    screen->present(alert, true);

    EXPECT_THAT(window->presentedChain(), ElementsAre(alert));
    EXPECT_EQ(alert->view()->window(), window);
    EXPECT_EQ(screen->view()->window(), window) << "an alert leaves the screen behind it in place";
    const auto& card = *alert->cardView();
    EXPECT_EQ(card.titleLabel()->text(), "Error");
    EXPECT_EQ(card.messageLabel()->text(), "The configuration could not be loaded.");
    ASSERT_EQ(card.buttons().size(), 2u);
    EXPECT_EQ(card.buttons()[0]->title(platform::ui::controlState::Normal), "Refresh");
    // The card's bounds are relative to the card itself, so they are converted out of its own
    // coordinates before being compared with the window's.
    EXPECT_TRUE(window->bounds().contains(card.card()->convertRectTo(card.card()->bounds(), nullptr)));
    // The cast gives both sides the same pointer type, so the comparison is about the object and
    // not about which of its bases is pointed to.
    EXPECT_EQ(platform::ui::topmostAnswerable(*window),
              std::static_pointer_cast<platform::ui::Answerable>(alert));
}

TEST_F(PresentedAnswersTest, TappingAnActionsButtonTakesTheAlertAwayThenRunsItsHandler) {
    std::vector<std::string> chosen;
    const auto alert = errorAlert(&chosen);
    screen->present(alert, true);

    platform::ui::TouchInjector injector(window);
    // Goes through the window as a touch instead of calling `answer`, so finding the button under
    // the finger and firing its action are covered too.
    injector.tap(*alert->cardView()->buttonTitled("Cancel"));

    EXPECT_THAT(chosen, ElementsAre("Cancel"));
    EXPECT_THAT(window->presentedChain(), IsEmpty());
    EXPECT_EQ(alert->view()->window(), nullptr);
}

// A controller that already presents something is refused a second presentation. The handler's
// call to `screen->present` can therefore succeed only if the alert has left the chain before the
// handler runs.
TEST_F(PresentedAnswersTest, AHandlerMayPresentAgainSinceItsAlertIsGone) {
    const auto alert = std::make_shared<AlertController>("Error", std::nullopt, AlertControllerStyle::Alert);
    const auto next = std::make_shared<ViewController>();
    bool presentedAgain = false;
    // The handler runs inside `answer` below, while the locals it captures by reference are still
    // in scope.
    alert->addAction(std::make_shared<AlertAction>("Refresh", AlertActionStyle::Default, [&](AlertAction&) {
        screen->present(next, false, [&] { presentedAgain = true; });
    }));
    screen->present(alert, true);

    EXPECT_TRUE(platform::ui::answer(*alert, "Refresh"));
    // A title that matches no button gives false and has no side effect: `next`, put up by the
    // first answer, is still the whole chain afterwards.
    EXPECT_FALSE(platform::ui::answer(*alert, "Later")) << "no such button";

    EXPECT_TRUE(presentedAgain);
    EXPECT_THAT(window->presentedChain(), ElementsAre(next));
}

TEST_F(PresentedAnswersTest, ADisabledActionCannotBeChosen) {
    std::vector<std::string> chosen;
    const auto alert = errorAlert(&chosen);
    // Index 0 is "Refresh", the first title added by `errorAlert`.
    alert->actions()[0]->setEnabled(false);
    screen->present(alert, false);

    // A disabled action is refused in the same way as an unknown title, and is left out of
    // `answerTitles`. The alert stays up and can still be answered with "Cancel".
    EXPECT_FALSE(alert->answer("Refresh"));
    EXPECT_THAT(alert->answerTitles(), ElementsAre("Cancel"));
    EXPECT_THAT(window->presentedChain(), ElementsAre(alert));
}

TEST_F(PresentedAnswersTest, AnAlertHoldsTextFieldsAndASheetDoesNot) {
    const auto alert = std::make_shared<AlertController>("Name", std::nullopt, AlertControllerStyle::Alert);
    // The callback receives the new field to set it up. The tag of 7 is a mark that lets the test
    // recognise the same field in `textFields` later.
    alert->addTextField([](platform::ui::View& field) { field.setTag(7); });
    const auto sheet =
        std::make_shared<AlertController>("Pick", std::nullopt, AlertControllerStyle::ActionSheet);
    // Accepted without an error but without effect: the list of fields of an action sheet stays
    // empty.
    sheet->addTextField();

    ASSERT_EQ(alert->textFields().size(), 1u);
    EXPECT_EQ(alert->textFields()[0]->tag(), 7);
    const auto card = alert->cardView()->card();
    EXPECT_EQ(alert->textFields()[0]->superview(), card);
    EXPECT_THAT(sheet->textFields(), IsEmpty());
}

TEST_F(PresentedAnswersTest, OnATabletAnActionSheetIsAPopoverAtItsAnchor) {
    // The fixture's window was already showing `screen` before this override, so the test builds a
    // window of its own once the tablet setting is in force.
    platform::Settings::shared().override(platform::ui::deviceIdiomSetting, "tablet");
    const auto tabletWindow = std::make_shared<Window>();
    const auto host = std::make_shared<ViewController>();
    tabletWindow->setRootViewController(host);
    tabletWindow->makeKeyAndVisible();
    const auto sheet =
        std::make_shared<AlertController>("Share", std::nullopt, AlertControllerStyle::ActionSheet);
    sheet->addAction(std::make_shared<AlertAction>("Favourite", AlertActionStyle::Default));
    sheet->popoverPresentationController().sourceView = host->view();
    // The anchor ends at y = 70 + 30 = 100, and the card is expected at 108, which leaves a gap of
    // 8. Its centre is at x = 720, far to the right, so the card also has to be kept from running
    // past the window's edge.
    sheet->popoverPresentationController().sourceRect = {700, 70, 40, 30};

    host->present(sheet, true);

    const auto card = sheet->cardView()->card()->frame();
    EXPECT_NEAR(card.minY(), 108, 1e-9) << "just below the anchor";
    EXPECT_LE(card.maxX(), tabletWindow->bounds().maxX());
    EXPECT_FALSE(sheet->view()->backgroundColor().has_value()) << "a popover does not dim the screen";
}

TEST_F(PresentedAnswersTest, OnATabletASheetMayPointAtABarButton) {
    platform::Settings::shared().override(platform::ui::deviceIdiomSetting, "tablet");
    const auto tabletWindow = std::make_shared<Window>();
    const auto host = std::make_shared<ViewController>();
    const auto share = std::make_shared<platform::ui::BarButtonItem>(platform::ui::SystemItem::Action);
    // The button belongs to the navigation item of `host`, so it appears in the bar only once
    // `host` sits in a navigation controller, as the next line arranges.
    host->navigationItem()->setRightBarButtonItem(share);
    tabletWindow->setRootViewController(platform::ui::NavigationController::withRoot(host));
    tabletWindow->makeKeyAndVisible();
    // Lays the bar out before the sheet is presented, so that the button has its place by the time
    // the popover is positioned against it.
    tabletWindow->layoutIfNeeded();
    const auto sheet =
        std::make_shared<ActivityViewController>(std::vector<platform::ui::ActivityItem>{"hello"});
    sheet->popoverPresentationController().barButtonItem = share;

    host->present(sheet, true);

    // An activity sheet has no `cardView` call in use here; its root view is itself the card view,
    // which the cast reaches.
    const auto card = std::dynamic_pointer_cast<platform::ui::AlertCardView>(sheet->view())->card()->frame();
    // The lower limit is the bottom edge of the bar, with one point of slack. Together with the
    // upper limit of 100 it pins the card close under the bar without fixing the exact gap.
    EXPECT_GT(card.minY(),
              platform::ui::Window::statusBarHeight + platform::ui::NavigationController::barHeight - 1)
        << "below the bar";
    EXPECT_LT(card.minY(), 100);
    EXPECT_GT(card.midX(), tabletWindow->bounds().midX()) << "on the side of the button";
}

// Writes the alert's title, the event and the button index to one list, so that a test can check
// both the order of the two callbacks and the order between alerts. A single recorder may serve
// several alerts.
class AlertRecorder final : public platform::ui::AlertViewDelegate {
public:
    void clickedButtonAt(AlertView& alert, std::size_t index) override {
        events.push_back(alert.title() + " clicked " + std::to_string(index));
    }
    void didDismissWithButtonIndex(AlertView& alert, std::size_t index) override {
        events.push_back(alert.title() + " dismissed " + std::to_string(index));
    }
    std::vector<std::string> events;
};

TEST_F(PresentedAnswersTest, ClassicAlertsShownWhileOneIsUpWaitBehindIt) {
    const auto recorder = std::make_shared<AlertRecorder>();
    std::vector<std::shared_ptr<AlertView>> alerts;
    for (const char* title : {"First", "Second"}) {
        auto alert = std::make_shared<AlertView>();
        alert->setTitle(title);
        alert->addButton("OK");
        alert->setDelegate(recorder);
        // No presenter is needed. The first alert goes up at once; the second call finds it
        // showing and only joins the queue, so `waitingCount` is 1 and does not include the alert
        // on screen.
        alert->show();
        alerts.push_back(alert);
    }
    EXPECT_EQ(AlertView::current(), alerts[0]);
    EXPECT_EQ(AlertView::waitingCount(), 1u);
    EXPECT_THAT(window->alertCards(), ElementsAre(alerts[0]));
    EXPECT_EQ(platform::ui::topmostAnswerable(*window),
              std::static_pointer_cast<platform::ui::Answerable>(alerts[0]));

    // Answering the first alert is enough to bring up the second; `show` is not called again.
    platform::ui::TouchInjector(window).tap(*alerts[0]->cardView()->buttonTitled("OK"));
    EXPECT_EQ(AlertView::current(), alerts[1]);
    EXPECT_THAT(window->alertCards(), ElementsAre(alerts[1]));

    // The second alert is answered by title instead of by touch. Both routes must give the
    // delegate the same pair of events, the click before the dismissal.
    EXPECT_TRUE(alerts[1]->answer("OK"));
    EXPECT_EQ(AlertView::current(), nullptr);
    EXPECT_THAT(recorder->events, ElementsAre("First clicked 0", "First dismissed 0", "Second clicked 0",
                                              "Second dismissed 0"));
}

TEST_F(PresentedAnswersTest, AClassicAlertStaysAboveLaterPresentations) {
    const auto alert = std::make_shared<AlertView>();
    alert->addButton("OK");
    alert->show();
    const auto sheet = std::make_shared<ViewController>();

    screen->present(sheet, false);

    // Subviews run from back to front and the last is the status bar. The alert must be the one
    // before it although the sheet arrived later, so a presentation has to be inserted beneath
    // alerts already up.
    EXPECT_EQ(window->subviews()[window->subviews().size() - 2], alert) << "below only the status bar";
}

TEST_F(PresentedAnswersTest, TheShareSheetReportsTheChosenActivity) {
    const auto sheet =
        std::make_shared<ActivityViewController>(std::vector<platform::ui::ActivityItem>{"hello"});
    sheet->setExcludedActivityTypes({platform::ui::activityType::mail});
    // Each report pairs the chosen activity with whether it was completed. A cancelled sheet
    // reports no activity and false.
    std::vector<std::pair<std::optional<std::string>, bool>> reports;
    sheet->setCompletionWithItemsHandler([&](const std::optional<std::string>& activity, bool completed) {
        reports.emplace_back(activity, completed);
    });
    screen->present(sheet, true);
    EXPECT_THAT(sheet->answerTitles(), ElementsAre("Copy", "Save Image", "Cancel"))
        << "no messages and no printer here";

    // Mail was excluded above and printing is not offered, so both answers are refused. Neither
    // may call the handler, which is why exactly one report is expected after the tap on "Copy".
    EXPECT_FALSE(sheet->answer("Mail"));
    EXPECT_FALSE(sheet->answer("Print"));
    platform::ui::TouchInjector(window).tap(
        *std::dynamic_pointer_cast<platform::ui::AlertCardView>(sheet->view())->buttonTitled("Copy"));

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, platform::ui::activityType::copyToPasteboard);
    EXPECT_TRUE(reports[0].second);
    EXPECT_THAT(window->presentedChain(), IsEmpty());

    // Cancelling needs no items, so this sheet is given none. Its handler appends to the same
    // list, which puts its report at index 1.
    const auto again = std::make_shared<ActivityViewController>(std::vector<platform::ui::ActivityItem>{});
    again->setCompletionWithItemsHandler([&](const std::optional<std::string>& activity, bool completed) {
        reports.emplace_back(activity, completed);
    });
    screen->present(again, false);
    EXPECT_TRUE(again->answer("Cancel"));
    EXPECT_EQ(reports[1], (std::pair<std::optional<std::string>, bool>{std::nullopt, false}));
}

// The desktop's clipboard and mail program as a test sees them: what each was handed, or a
// refusal.
class RecordingDestinations : public platform::ui::ShareDestinations {
public:
    platform::Result<void> copy(const platform::ui::SharedContent& content) override {
        return take("copy", content);
    }
    platform::Result<void> mail(const platform::ui::SharedContent& content) override {
        return take("mail", content);
    }

    // May be switched while installed: `take` reads it at every call, so one instance can play
    // both the willing and the refusing destination.
    bool refuses = false;
    std::vector<std::string> handed;

private:
    // The refusal is checked first, so `handed` holds only what was accepted. An entry reads like
    // "copy: some text / 1", where the number counts the pictures.
    platform::Result<void> take(const std::string& what, const platform::ui::SharedContent& content) {
        if (refuses) {
            return platform::Error{"the clipboard is held by another program"};
        }
        handed.push_back(what + ": " + content.text + " / " + std::to_string(content.pictures.size()));
        return {};
    }
};

TEST_F(PresentedAnswersTest, CopyAndMailHandTheTextsAddressesAndPicturesOnAndARefusalIsNotCompleted) {
    const auto destinations = std::make_shared<RecordingDestinations>();
    // The record of shared items is kept for the whole run and not per sheet, so it is emptied
    // first to make the count at the end depend on this test alone.
    ActivityViewController::forgetShared();
    // Presents a new sheet, answers it and returns what its handler reported. The optional stays
    // empty if the handler never ran, which a plain false would hide. `settle` comes before the
    // return because the result may arrive after `answer`, and because the handler writes to a
    // local variable.
    const auto share = [&](const std::string& choice) {
        // One item of each kind. The text and the address arrive joined by a line break, while the
        // picture, 4 × 4 and so 16 pixels, is only counted in the expected entries.
        const auto sheet = std::make_shared<ActivityViewController>(std::vector<platform::ui::ActivityItem>{
            "Harbour at dusk", *platform::Url::fromString("https://harbour.example/post?id=7"),
            *platform::graphics::Image::fromPremultipliedPixels(4, 4,
                                                                std::vector<std::uint32_t>(16, 0xFF336699))});
        std::optional<bool> completed;
        sheet->setCompletionWithItemsHandler([&](const auto&, bool done) { completed = done; });
        screen->present(sheet, false);
        EXPECT_TRUE(sheet->answer(choice));
        settle();
        return completed;
    };
    EXPECT_EQ(share("Copy"), true) << "headless, the program's own stand-in takes it";
    // Installed after the first copy, so `handed` starts with the mail and contains two entries,
    // not three.
    platform::ui::ActivityViewController::installShareDestinations(destinations);
    EXPECT_EQ(share("Mail"), true);
    EXPECT_EQ(share("Copy"), true);
    EXPECT_EQ(destinations->handed,
              (std::vector<std::string>{"mail: Harbour at dusk\nhttps://harbour.example/post?id=7 / 1",
                                        "copy: Harbour at dusk\nhttps://harbour.example/post?id=7 / 1"}));

    // From here a choice is still accepted, so `answer` returns true inside `share`; the failure
    // shows only in the completion's false and in the console.
    destinations->refuses = true;
    const platform::ConsoleCapture console;
    EXPECT_EQ(share("Copy"), false);
    EXPECT_TRUE(console.contains(
        "Share: Copy could not hand the items on: the clipboard is held by another program"));
    const auto& shared = ActivityViewController::sharedThisRun();
    // The three entries are the copy made before the destinations were installed, the mail and the
    // second copy, so index 1 is the mail. The refused fourth attempt adds nothing.
    ASSERT_EQ(shared.size(), 3u) << "what was not handed on is not recorded as shared";
    EXPECT_EQ(shared[1].activity, platform::ui::activityType::mail);
    EXPECT_EQ(shared[1].content.pictures.size(), 1u);
}

// Keeps the width of the picked picture and dismisses the picker itself, as its delegate. A width
// of 0 means that nothing was picked.
class Picked final : public platform::ui::ImagePickerControllerDelegate {
public:
    void didFinishPickingMedia(platform::ui::ImagePickerController& picker,
                               const platform::ui::PickedMedia& media) override {
        width = media.originalImage.pixelWidth();
        picker.dismiss(true);
    }
    int width = 0;
};

TEST_F(PresentedAnswersTest, TheImagePickerOffersThePicturesOfItsFolder) {
    using platform::ui::ImagePickerController;
    using platform::ui::ImagePickerSourceType;
    // The home folder is new for the test and has no "Pictures" folder yet, so the library counts
    // as unavailable until the files below are in place.
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
    const auto folder = home() / "Pictures";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(HARROWMERE_SOURCE_DIR) /
                                   "tests/fixtures/graphics/rgba-4x3.png",
                               folder / "photo.png");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the picker looks at the folder.
    std::ofstream(folder / "broken.jpg") << "not a picture";
    std::ofstream(folder / "notes.txt") << "not offered";
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));

    const auto picker = std::make_shared<ImagePickerController>();
    const auto delegate = std::make_shared<Picked>();
    picker->setDelegate(delegate);
    screen->present(picker, true);
    // Files are offered by their extension and not by their content: "broken.jpg" is listed
    // although it holds no picture, while "notes.txt" is not. "Cancel" follows the files.
    EXPECT_THAT(picker->answerTitles(), ElementsAre("broken.jpg", "photo.png", "Cancel"));

    platform::ConsoleCapture console;
    // The content is read only when a file is chosen. One that cannot be decoded gives false and a
    // console message naming it, and the picker stays up for another choice.
    EXPECT_FALSE(picker->answer("broken.jpg"));
    EXPECT_TRUE(console.contains("broken.jpg"));
    EXPECT_THAT(window->presentedChain(), ElementsAre(picker));

    EXPECT_TRUE(picker->answer("photo.png"));
    // The fixture picture is 4 pixels wide, so this shows that the delegate received the decoded
    // picture.
    EXPECT_EQ(delegate->width, 4);
    EXPECT_THAT(window->presentedChain(), IsEmpty());
}

TEST_F(PresentedAnswersTest, TheOpenInMenuCopiesTheFileToTheOutbox) {
    const auto file = home() / "Documents" / "pack.mcaddon";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "zip";
    platform::ui::DocumentInteractionController controller(platform::Url::fileUrl(file));
    platform::ConsoleCapture console;

    // There is no other program to open the file in; the offer consists of a copy in "Downloads"
    // under the same file name, with its path written to the console.
    EXPECT_TRUE(controller.presentOpenInMenu({0, 0, 10, 10}, screen->view(), true));

    const auto copy = home() / "Downloads" / "pack.mcaddon";
    EXPECT_TRUE(std::filesystem::exists(copy));
    // Has to stop the test on failure, since the next line dereferences the offer.
    ASSERT_TRUE(controller.lastOffer());
    EXPECT_EQ(controller.lastOffer()->outboxCopy, copy);
    // `offers` is shared between controllers. The second controller below points at a file that
    // does not exist, so it must return false and leave the count at 1.
    EXPECT_EQ(platform::ui::DocumentInteractionController::offers().size(), 1u);
    EXPECT_TRUE(console.contains(copy.string()));

    platform::ui::DocumentInteractionController missing(platform::Url::fileUrl(home() / "nothing.zip"));
    EXPECT_FALSE(missing.presentOptionsMenu({}, screen->view(), true));
    EXPECT_EQ(platform::ui::DocumentInteractionController::offers().size(), 1u);
}

} // namespace
