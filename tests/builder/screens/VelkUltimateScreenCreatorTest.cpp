/*
 * Builds free-form screens from JSON, in both the older and the newer key set, and checks what the
 * user would see, hear or touch on them. A typical test registers its screens with the fixture,
 * shows "canvas", acts through injected touches, scrolling or passing time, and inspects the
 * screen's elements, navigation stack or stored defaults. Other tests call the archiver or the
 * decoration placement directly, without showing a screen. Delays are counted from the moment of
 * showing, which itself uses up one second, so the waits in the timing tests depend on it.
 */
#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "builder/elements/UltimateImageView.h"
#include "builder/screens/DecorationPlacement.h"
#include "builder/screens/VelkArchiver.h"
#include "foundation/AudioManager.h"
#include "platform/core/AppHome.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/kits/BannerView.h"
#include "platform/kits/LocationManager.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/ImagePickerController.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/Label.h"
#include "runtime/AdSettings.h"
#include "runtime/AppGroup.h"
#include "runtime/VelkApplication.h"
#include "tests/builder/support/BuilderFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

using FreeFormScreen = BuilderFixture;

// A second-key-set screen of these elements, plus the screen its buttons open.
std::string screenWith(std::string_view elements, std::string_view more = "") {
    // The elements text goes in unquoted, so it can be any JSON value, even a string in place of a
    // list. Extra keys in more must begin with a comma, since they follow the elements value
    // directly.
    return R"([{"itemId":"canvas","itemType":"Velk_ultimatScreenCreator","elements":)" +
           std::string(elements) + std::string(more) + R"(},{"itemId":"opened","itemType":"OpenedScreen"}])";
}

// A first-key-set screen of these elements.
std::string legacyScreenWith(std::string_view elements) {
    // Here the elements are the text of a JSON string, so their own quotes would end it early.
    // legacyElementsText swaps them for markers first.
    return R"([{"itemId":"canvas","itemType":"Velk_ultimatScreenCreator","elements":")" +
           legacyElementsText(elements) + R"("},{"itemId":"opened","itemType":"OpenedScreen"}])";
}

// A frame for tests in which the position does not matter. It has no comma at either end, so the
// caller supplies the one before it.
constexpr std::string_view frameKeys =
    R"("elementLeft":"10","elementTop":"10","elementWidth":"100","elementHeight":"40")";

TEST_F(FreeFormScreen, theLoadingBoxGoesOnceEveryPictureHasLoadedOrFailed) {
    struct Case {
        std::string name;
        std::string elements;
        // Whether the box must already be off the screen when showScreen returns. False means it
        // must still be there at that point and go later.
        bool goneAtOnce;
    };
    const std::vector<Case> cases{
        {"no pictures",
         R"([{"itemType":"label","text":"x","left":"0","top":"0","width":"10","height":"10"}])", true},
        {"a picture that loads",
         R"([{"itemType":"image","image":"$SERVER/rgba-4x3.png","left":"0","top":"0","width":"10","height":"10"}])",
         false},
        {"a picture that fails",
         R"([{"itemType":"image","image":"$SERVER/none.png","left":"0","top":"0","width":"10","height":"10"},
             {"itemType":"button","image":"$SERVER/none.gif","left":"0","top":"20","width":"10","height":"10"}])",
         false},
        {"an address that makes no URL",
         R"([{"itemType":"image","image":"","left":"0","top":"0","width":"10","height":"10"}])", true},
        {"no element list", R"("not a list")", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // setScreens appends to the list, so without clearing it a second entry with the id
        // "canvas" would join the one from the previous case.
        VelkApplication::shared()->screens.clear();
        setScreens(screenWith(each.elements));
        const auto screen = showScreen("canvas");
        ASSERT_NE(screen, nullptr);
        // This checks both directions: a box that lingers without pictures fails, and so does one
        // that vanishes while a picture is still pending. A failed load must also end the wait, or
        // the box would stay for good.
        EXPECT_EQ(screen->activityIndicatorView()->superview() == nullptr, each.goneAtOnce);
        EXPECT_TRUE(waitFor([&] { return screen->activityIndicatorView()->superview() == nullptr; }));
    }
}

// The key's presence is what counts: its value here is "false" and the box is still left out. The
// picture is there because a pending load would otherwise keep the box up.
TEST_F(FreeFormScreen, noLoadingBoxIsShownWhenTheScreenRemovesIt) {
    setScreens(screenWith(
        R"([{"itemType":"image","image":"$SERVER/rgba-4x3.png","left":"0","top":"0","width":"10","height":"10"}])",
        R"(,"removeLoadingIndicator":"false")"));
    const auto screen = showScreen("canvas");
    EXPECT_EQ(screen->activityIndicatorView()->superview(), nullptr);
}

// The load is due 2 seconds after the canvas appears. Showing takes one of them, then another
// screen covers the canvas before the second has passed.
TEST_F(FreeFormScreen, aDelayedButtonOpensItsScreenOnceWhileShownAndAgainAfterComingBack) {
    setScreens(
        legacyScreenWith(R"([{"itemType":"button","elementButtonScreenId":"opened","delayLoadScreenTime":"2",
        "elementButtonTransitionType":"fade",)" +
                         std::string(frameKeys) + "}]"));
    const auto screen = showScreen("canvas");
    const auto top = [this] { return navigation->topViewController(); };
    // Leaving cancels the pending load: it does not fire over the other screen.
    navigation->pushViewController(std::make_shared<OpenedScreen>(), false);
    settle(5);
    // The two controllers are the canvas and the screen pushed over it. A load that fired during
    // the 5 seconds would have made three.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    navigation->popViewController(false);
    // The count starts afresh on return: at 1.5 seconds nothing has opened, and at 2.5 the screen
    // is there. Had the first second been carried over, it would have opened after one.
    settle(1.5);
    EXPECT_EQ(top(), screen) << "scheduled again on return, two seconds from then";
    settle(1);
    const auto opened = std::dynamic_pointer_cast<OpenedScreen>(top());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->mutableTransitionType(), VelkTransitionTypes::fade);
    // Still two after the load, so the cancelled load and the new one did not both push a screen.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

// The first load is due at 2 seconds. The tap comes at 1 + 0.5 = 1.5 and moves it to about 3.5. At
// 2.5 the canvas is still on top, which shows the first load is gone, and by 4 one screen has been
// opened.
TEST_F(FreeFormScreen, aSecondTapOnADelayedButtonReplacesItsPendingLoad) {
    setScreens(legacyScreenWith(
        R"([{"itemType":"button","elementButtonScreenId":"opened","delayLoadScreenTime":"2",)" +
        std::string(frameKeys) + "}]"));
    const auto screen = showScreen("canvas");
    auto& button = dynamic_cast<UltimateButton&>(*screen->elements().front());
    // Showing took a second of the two.
    settle(0.5);
    touches().tap(button);
    settle(1);
    EXPECT_EQ(navigation->topViewController(), screen);
    settle(1.5);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(FreeFormScreen, buttonsActByTheirTags) {
    setScreens(legacyScreenWith(R"([
        {"itemType":"button","elementText":"Open","elementButtonScreenId":"opened","elementLeft":"0","elementTop":"0","elementWidth":"100","elementHeight":"40"},
        {"itemType":"button","elementText":"Boing","elementButtonAction":"postTW","elementName":"$SERVER/boing.mp3","elementLeft":"0","elementTop":"50","elementWidth":"100","elementHeight":"40"},
        {"itemType":"button","elementText":"Music","elementButtonAction":"postFB","elementName":"$SERVER/music%20one.mp3","elementLeft":"0","elementTop":"100","elementWidth":"100","elementHeight":"40"},
        {"itemType":"button","elementText":"Share","elementButtonAction":"shareMenu","elementLeft":"0","elementTop":"150","elementWidth":"100","elementHeight":"40"},
        {"itemType":"button","elementText":"Photo","elementButtonAction":"choosePhoto","elementLeft":"0","elementTop":"200","elementWidth":"100","elementHeight":"40"}])"));
    const auto screen = showScreen("canvas");
    const auto& elements = screen->elements();
    ASSERT_EQ(elements.size(), 5u);
    // A sound counts as played when the audio manager holds a player for its address. The lookup
    // uses the full URL, so the escaped space must match as well.
    const auto played = [](const std::string& address) {
        return AudioManager::shared()->playerForURL(*platform::Url::fromString(address)) != nullptr;
    };
    // The two sound buttons differ in when they start: the postFB one plays as the screen is
    // shown, the postTW one waits for a tap.
    EXPECT_TRUE(played(url("/music%20one.mp3"))) << "a tag-3 sound starts when wired, its escape kept";
    EXPECT_FALSE(played(url("/boing.mp3")));
    touches().tap(*elements[1]);
    EXPECT_TRUE(played(url("/boing.mp3")));

    touches().tap(*elements[3]);
    settle();
    EXPECT_NE(
        std::dynamic_pointer_cast<platform::ui::ActivityViewController>(screen->presentedViewController()),
        nullptr);
    // The share menu is dismissed first, so that the controller presented after the next tap can
    // only be the photo picker.
    screen->dismiss(false);
    touches().tap(*elements[4]);
    settle();
    EXPECT_EQ(screen->presentedViewController(), screen->editing().imagePicker());
    // While the picker is open, the editing object remembers which button asked for the photo. The
    // answer, a cancel included, has to clear it.
    EXPECT_EQ(screen->editing().photoButton(), elements[4]);
    screen->editing().imagePicker()->answer(platform::ui::ChoiceSheetController::cancelTitle);
    settle();
    EXPECT_EQ(screen->editing().photoButton(), nullptr) << "a cancelled pick leaves no button waiting";

    // Opening another screen comes last among the taps, because it takes the canvas away and stops
    // both sounds.
    touches().tap(*elements[0]);
    settle();
    EXPECT_NE(std::dynamic_pointer_cast<OpenedScreen>(navigation->topViewController()), nullptr);
    EXPECT_FALSE(played(url("/boing.mp3"))) << "the screen's sounds stop when it goes away";
    EXPECT_FALSE(played(url("/music%20one.mp3")));
    navigation->popViewController(false);
    settle();
    EXPECT_TRUE(played(url("/music%20one.mp3"))) << "and the tag-3 sound plays again on return";
}

// As with other flags here, lockPosition takes effect though its value is "false". The label at
// 2000 lies far below the window, which gives the canvas something to scroll.
TEST_F(FreeFormScreen, lockedElementsKeepTheirPlaceWhileTheCanvasScrolls) {
    setScreens(screenWith(R"([
        {"itemType":"label","name":"pinned","text":"Top","lockPosition":"false","left":"0","top":"10","width":"100","height":"20"},
        {"itemType":"label","name":"free","text":"Below","left":"0","top":"2000","width":"100","height":"20"}])"));
    const auto screen = showScreen("canvas");
    const auto pinned = elementNamed(*screen, "pinned");
    const auto free = elementNamed(*screen, "free");
    const auto freeFrame = free->frame();
    screen->scrollView()->setContentOffset({0, 100});
    // Frames are in the coordinates of the scrolled content. To stand still on the screen, a
    // locked element must move down by the offset, 100 here, from its configured place. The free
    // element's frame stays the same, so it scrolls away.
    EXPECT_EQ(pinned->frame().origin.y, ultimateFrame(*pinned)->origin.y + 100);
    EXPECT_EQ(free->frame(), freeFrame);
}

TEST_F(FreeFormScreen, withBannerAdsTheCanvasEndsWhereTheBannerBegins) {
    // Ads must be on before the screen is shown. The fixture's SetUp turns them off again for the
    // next test.
    AdSettings::shared().adsOn = true;
    setScreens(screenWith(R"([
        {"itemType":"label","name":"end","text":"End","left":"0","top":"2000","width":"100","height":"20"}])"));
    const auto screen = showScreen("canvas");
    const auto& banner = *screen->bannerView();
    // The banner and the label sit in different parts of the view tree, so both rectangles are
    // converted with a null target to be comparable.
    const auto bannerFrame = banner.convertRectTo(banner.bounds(), nullptr);
    // The injector returns the view that took the tap. It may be a view inside the banner, so
    // descendants count too.
    const auto tapped = touches().tap(platform::graphics::Point{bannerFrame.midX(), bannerFrame.midY()});
    ASSERT_NE(tapped, nullptr);
    EXPECT_TRUE(tapped.get() == &banner || tapped->isDescendantOf(banner)) << "the banner takes its taps";

    // At the furthest scroll position the last label must end at or above the banner's top edge.
    // If the canvas ran on behind the banner, the label could not be brought into view.
    screen->scrollView()->setContentOffset(screen->scrollView()->maximumContentOffset());
    const auto& end = *elementNamed(*screen, "end");
    EXPECT_LE(end.convertRectTo(end.bounds(), nullptr).maxY(), bannerFrame.minY()) << "the end is in sight";
}

// The field stores its text under "nick" in both the standard defaults and the app group's suite.
// Return ends the editing and copies the text to the label bound to "nick", while the label bound
// to "else" keeps its own.
TEST_F(FreeFormScreen, typedTextIsKeptUnderItsVariableAndReturnCopiesItToBoundLabels) {
    const std::string elements = R"([
        {"itemType":"textField","elementTextVariableName":"nick",)" +
                                 std::string(frameKeys) + R"(},
        {"itemType":"label","elementText":"?","elementVariableTextName":"nick","elementLeft":"0","elementTop":"60","elementWidth":"100","elementHeight":"20"},
        {"itemType":"label","elementText":"other","elementVariableTextName":"else","elementLeft":"0","elementTop":"90","elementWidth":"100","elementHeight":"20"}])";
    setScreens(legacyScreenWith(elements));
    auto screen = showScreen("canvas");
    auto& field = dynamic_cast<UltimateTextField&>(*screen->elements()[0]);
    touches().tap(field);
    platform::ui::TouchInjector::type("abd");
    // Typing "abd", deleting one character and typing "c" gives "abc", so a deletion has to update
    // the stored text just as typing does.
    field.deleteBackward();
    platform::ui::TouchInjector::type("c");
    EXPECT_EQ(platform::UserDefaults::standard().string("nick"), "abc") << "the text after each edit";
    EXPECT_EQ(platform::UserDefaults::suite(appGroupSuiteName())->string("nick"), "abc");
    platform::ui::TouchInjector::type("\n");
    EXPECT_EQ(dynamic_cast<UltimateLabel&>(*screen->elements()[1]).text(), "abc");
    EXPECT_EQ(dynamic_cast<UltimateLabel&>(*screen->elements()[2]).text(), "other");
    EXPECT_FALSE(field.isEditing());

    // A new screen built from the same item shows the kept text in the bound label.
    window->setRootViewController(nullptr);
    // The window, the navigation controller and the local pointer each hold the old screen, so all
    // three let go before a new one is shown. The field reference belongs to the old screen and
    // must not be used after this.
    navigation.reset();
    screen.reset();
    screen = showScreen("canvas");
    EXPECT_EQ(dynamic_cast<UltimateLabel&>(*screen->elements()[1]).text(), "abc");
}

TEST_F(FreeFormScreen, aPickedPhotoGoesOntoItsButtonAndIntoTheArchiveThatImageElementsShow) {
    // The picker offers files from this folder, which is why it can be answered with a bare
    // fixture name further down.
    platform::Settings::shared().override(platform::ui::imagePickerFolderSetting,
                                          HARROWMERE_SOURCE_DIR "/tests/fixtures/graphics");
    const std::string elements = R"([
        {"itemType":"button","name":"avatar","image":"$SERVER/animated-5-frames.gif","left":"0","top":"0","width":"100","height":"100"},
        {"itemType":"image","name":"avatar","image":"$SERVER/animated-5-frames.gif","left":"0","top":"120","width":"100","height":"100"}])";
    // The button and the image element are both named "avatar", the name the choosePhoto action
    // also uses. Because of the shared name, the test finds them by index instead of by name.
    setScreens(R"([{"itemId":"canvas","itemType":"VelkUltimateHomeScreen","elements":)" + elements +
               R"(,"actionGroups":{"pick":[{"actionType":"choosePhoto","imageVariableName":"avatar"}]}}])");
    auto screen = showScreen("canvas");
    auto button = std::dynamic_pointer_cast<UltimateButton>(screen->elements()[0]);
    ASSERT_NE(button, nullptr);
    // The pick is started directly, since the button itself names no action to tap.
    screen->pickPhotoForButton(button);
    settle();
    ASSERT_TRUE(screen->editing().imagePicker()->answer("rgba-4x3.png"));
    settle();
    int pictures = 0;
    // The button keeps its picture in a subview marked by a tag. Counting those subviews shows
    // whether the photo replaced the GIF or was laid over it, and the width of 4 tells that it is
    // the picked file.
    for (const auto& subview : button->subviews()) {
        if (subview->tag() == buttonPictureTag) {
            ++pictures;
            EXPECT_EQ(dynamic_cast<UltimateImageView&>(*subview).image()->size().width, 4);
        }
    }
    EXPECT_EQ(pictures, 1) << "the photo replaces the button's picture";
    ASSERT_TRUE(VelkArchiver::archivedImageURL("avatar").has_value());

    // The old screen is released so that the image element is built again and looks in the
    // archive, where the photo now is.
    window->setRootViewController(nullptr);
    navigation.reset();
    button.reset();
    screen.reset();
    screen = showScreen("canvas");
    auto picture = std::dynamic_pointer_cast<UltimateImageView>(screen->elements()[1]);
    EXPECT_EQ(picture->loadImageVariableName, "avatar");
    ASSERT_TRUE(waitFor([&] { return picture->image().has_value(); }));
    EXPECT_EQ(picture->image()->size().width, 4) << "the archived photo, not the configured GIF";
    // Zero GIF frames shows that the animated picture from the configuration was not loaded
    // alongside the photo.
    EXPECT_EQ(picture->gifFrameCount(), 0u);
}

// The key becomes part of a file name, so separators in it must not make folders. Joined as it is,
// "a/b" would give a file called "b" in a folder ending in "Keya", which fails both checks below.
TEST_F(FreeFormScreen, archivedPictureFilesStayInTheContainerWhateverTheKey) {
    const auto image = *platform::graphics::Image::fromPremultipliedPixels(1, 1, {0xFF0000FFu});
    for (const std::string key : {"photo1", "", "../../escape", "a/b", ".."}) {
        SCOPED_TRACE(key);
        VelkArchiver::archiveImage(image, key);
        const auto archived = VelkArchiver::archivedImageURL(key);
        ASSERT_TRUE(archived.has_value());
        const auto file = *archived->filePath();
        EXPECT_TRUE(file.filename().string().starts_with("kUltimateHomeScreenDefaultImageKey"));
        EXPECT_EQ(file.parent_path().filename(), "vevud.udo.vozoru.radazever");
    }
    // A plain key is appended to the prefix unchanged, so the file for "photo1" can be predicted.
    EXPECT_EQ(VelkArchiver::archivedImageURL("photo1")->filePath()->filename(),
              "kUltimateHomeScreenDefaultImageKeyphoto1");
    EXPECT_FALSE(VelkArchiver::archivedImageURL("never").has_value());
}

// First a canvas with one child makes the round trip, then four keys that must yield no view.
// Unreadable data is set aside as a copy in the preferences folder, while an absent key or a value
// of another type is merely reported.
TEST_F(FreeFormScreen, aCanvasArchiveReadsBackAsAViewAndAnythingElseAsNothingAfterACopyIsSetAside) {
    const auto canvas = std::make_shared<platform::ui::View>(platform::graphics::Rect{0, 0, 320, 900});
    canvas->addSubview(std::make_shared<platform::ui::View>(platform::graphics::Rect{5, 6, 7, 8}));
    auto& defaults = platform::UserDefaults::standard();
    defaults.set("canvas", platform::KeyedArchiver::archivedData(*canvas));
    const auto restored = VelkArchiver::unarchiveView("canvas", "canvas");
    ASSERT_NE(restored.view, nullptr);
    EXPECT_FALSE(restored.damaged);
    ASSERT_EQ(restored.view->subviews().size(), 1U);
    EXPECT_EQ(restored.view->subviews()[0]->frame(), (platform::graphics::Rect{5, 6, 7, 8}));

    // A class the canvas never holds, even a view, is not made.
    defaults.set("label", platform::KeyedArchiver::archivedData(*std::make_shared<platform::ui::Label>()));
    // Half of a valid archive starts out well and then breaks off, so the failure comes while
    // decoding and not from a wrong value type.
    auto truncated = platform::KeyedArchiver::archivedData(*canvas);
    truncated.resize(truncated.size() / 2);
    defaults.set("truncated", truncated);
    defaults.set("text", "not data");
    struct Case {
        const char* key;
        const char* line;
        // The name of the copy to expect, or null where there is no archive to save. It also
        // decides whether the result must be marked as damaged.
        const char* copy;
    };
    for (const Case& each :
         {Case{"never", "No data found with that key", nullptr},
          Case{"text", "No data found with that key", nullptr},
          Case{"label", "Unable to unarchive view with data", "canvas-label.archive.corrupt"},
          Case{"truncated", "Unable to unarchive view with data", "canvas-truncated.archive.corrupt"}}) {
        SCOPED_TRACE(each.key);
        // A new capture for each case keeps a line logged by an earlier case from satisfying this
        // one.
        platform::ConsoleCapture console;
        const auto nothing = VelkArchiver::unarchiveView(each.key, each.key);
        EXPECT_EQ(nothing.view, nullptr);
        EXPECT_TRUE(console.contains(each.line));
        EXPECT_EQ(nothing.damaged, each.copy != nullptr);
        if (each.copy != nullptr) {
            const auto copy = platform::AppHome::shared().preferences() / each.copy;
            // The damaged archive must still be in the defaults after the read, and the copy must
            // match it byte for byte. With both in place, onlyCopy has to be false.
            const auto stored = defaults.data(each.key);
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(platform::readFileContents(copy), std::string(stored->begin(), stored->end()));
            EXPECT_TRUE(console.contains(copy.string()));
            EXPECT_FALSE(nothing.onlyCopy);
        }
    }
    // Read again, the archive is not copied a second time.
    VelkArchiver::unarchiveView("label", "label");
    EXPECT_FALSE(std::filesystem::exists(platform::AppHome::shared().preferences() /
                                         "canvas-label.archive.corrupt-2"));
}

// A decoration must keep 44 points on the canvas in each direction, or its full size if it is
// smaller. With a canvas of 375 by 548, the left edge may reach 375 - 44 = 331 and the top edge
// 548 - 44 = 504. A view 100 high may rise to 44 - 100 = -56.
TEST_F(FreeFormScreen, aRestoredDecorationIsAtMostTheCanvasAndReachableOnIt) {
    using platform::graphics::AffineTransform;
    using platform::graphics::Rect;
    const platform::graphics::Size canvas{375, 548};
    // frame is the view's frame before the transform is applied, and placed is the frame expected
    // once both the transform and the correction have taken effect.
    struct Case {
        const char* name;
        Rect frame;
        AffineTransform transform;
        Rect placed;
    };
    for (const Case& each : {
             // At x = 300 a view still shows 75 points, so it stays, while x = 900 is pulled back
             // to 331. The 20-point view at -50 is too small for the 44-point rule and moves to 0.
             // The vanishing scale is raised until 100 points measure 10, around the unchanged
             // centre at 150, which puts the corner at 145.
             Case{"left where the user put it", {20, 30, 200, 100}, {}, {20, 30, 200, 100}},
             Case{"half off the right edge stays", {300, 30, 200, 100}, {}, {300, 30, 200, 100}},
             Case{"beyond the right edge comes back by the shortest way",
                  {900, 30, 200, 100},
                  {},
                  {331, 30, 200, 100}},
             Case{"above the top comes down", {20, -500, 200, 100}, {}, {20, -56, 200, 100}},
             Case{"smaller than the reach lies wholly on the canvas", {-50, 10, 20, 20}, {}, {0, 10, 20, 20}},
             Case{"huge bounds and scale shrink to the canvas",
                  {0, 0, 9e6, 9e6},
                  AffineTransform::scale(9e6, 9e6),
                  {331, 504, 375, 548}},
             Case{"a vanishing scale grows to the smallest pinch",
                  {100, 100, 100, 100},
                  AffineTransform::scale(1e-9, 1e-9),
                  {145, 145, 10, 10}},
             Case{"a far translation is undone",
                  {20, 30, 200, 100},
                  AffineTransform::translation(9e6, -9e6),
                  {331, -56, 200, 100}},
         }) {
        SCOPED_TRACE(each.name);
        auto decoration = std::make_shared<platform::ui::View>(each.frame);
        // The transform is set before the placement call because the placement has to judge the
        // frame as it appears, including scale and translation.
        decoration->setTransform(each.transform);
        keepDecorationReachable(*decoration, canvas);
        const auto placed = decoration->frame();
        EXPECT_NEAR(placed.minX(), each.placed.minX(), 0.5);
        EXPECT_NEAR(placed.minY(), each.placed.minY(), 0.5);
        EXPECT_NEAR(placed.width(), each.placed.width(), 0.5);
        EXPECT_NEAR(placed.height(), each.placed.height(), 0.5);
    }
}

// Latitude 51.50849 is shown as "51.508", and altitude 35.2 stays "35.2" without padding zeros.
// When location is denied the labels become empty and do not keep their configured "?".
TEST_F(FreeFormScreen, locationLabelsShowTheFixRoundedToThreeDecimalsWhenLocationIsAllowed) {
    platform::Settings::shared().override(platform::kits::LocationServices::fixSetting,
                                          "51.50849,-0.12801,35.2");
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        // The status is set before the screen is built, and a new screen is made for each setting,
        // so the labels are filled under the permission being tested.
        platform::kits::LocationServices::shared().setAuthorizationStatus(
            allowed ? platform::kits::AuthorizationStatus::authorizedWhenInUse
                    : platform::kits::AuthorizationStatus::denied);
        VelkApplication::shared()->screens.clear();
        setScreens(screenWith(R"([
            {"itemType":"label","text":"?","alternateText":"latitude","left":"0","top":"0","width":"100","height":"20"},
            {"itemType":"label","text":"?","alternateText":"altitude","left":"0","top":"30","width":"100","height":"20"}])"));
        const auto screen = showScreen("canvas");
        EXPECT_EQ(dynamic_cast<UltimateLabel&>(*screen->elements()[0]).text(), allowed ? "51.508" : "");
        EXPECT_EQ(dynamic_cast<UltimateLabel&>(*screen->elements()[1]).text(), allowed ? "35.2" : "");
    }
}

// The value is "false" and the screen still asks for landscape, so the key's presence alone
// decides. An empty element list is enough to show it.
TEST_F(FreeFormScreen, aLandscapeKeyTurnsTheScreenWhateverItsValue) {
    setScreens(screenWith("[]", R"(,"isLandscape":"false")"));
    const auto screen = showScreen("canvas");
    EXPECT_EQ(screen->preferredInterfaceOrientationForPresentation(),
              platform::ui::InterfaceOrientation::LandscapeRight);
}

} // namespace
} // namespace harrowmere::fixtures
