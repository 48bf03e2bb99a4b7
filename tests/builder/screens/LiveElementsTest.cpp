// Camera, 3D, location and weather elements of free-form screens.
#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "builder/elements/FacetimeView.h"
#include "builder/elements/Ultimate3DObject.h"
#include "places/weather/VelkWeatherManager.h"
#include "platform/av/CaptureDevice.h"
#include "platform/av/CaptureSession.h"
#include "platform/av/CaptureVideoPreviewLayer.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/kits/LocationManager.h"
#include "platform/kits/Scene.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/views/Label.h"
#include "runtime/AppGroup.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkWeatherScreen.h"
#include "tests/builder/support/BuilderFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

using platform::av::CameraServices;
using platform::kits::AuthorizationStatus;
using platform::kits::LocationServices;

using LiveElements = BuilderFixture;

// `elements` has to be a complete JSON array with its brackets, as it is inserted unquoted.
std::string screenWith(std::string_view elements) {
    return R"([{"itemId":"canvas","itemType":"Velk_ultimatScreenCreator","elements":)" +
           std::string(elements) + "}]";
}

// Here the array ends up inside a JSON string, so it passes through legacyElementsText before the
// quotes go around it. The screen's `itemType` is the same as in screenWith; the form of the
// `elements` value is what differs.
std::string legacyScreenWith(std::string_view elements) {
    return R"([{"itemId":"canvas","itemType":"Velk_ultimatScreenCreator","elements":")" +
           legacyElementsText(elements) + R"("}])";
}

// A fragment of an object with no braces and no comma at either end: the text before it ends in a
// comma, and the text after it closes the object.
constexpr std::string_view frameKeys = R"("left":"20","top":"20","width":"200","height":"150")";
constexpr std::string_view legacyFrameKeys =
    R"("elementLeft":"20","elementTop":"20","elementWidth":"200","elementHeight":"150")";

// Takes the first match in configuration order and gives null when there is none. The result
// shares ownership of the element, so a caller may pass a temporary screen and keep the element
// after that pointer is gone.
template <class T> std::shared_ptr<T> firstElement(const VelkUltimateScreenCreator& screen) {
    for (const auto& element : screen.elements()) {
        if (auto found = std::dynamic_pointer_cast<T>(element)) {
            return found;
        }
    }
    return nullptr;
}

TEST_F(LiveElements, bothKeySetsBuildTheCameraAndTheSceneFromTheirKeys) {
    struct Case {
        std::string name;
        std::string screens;
        // From here on the fields are expectations. `sceneName` is empty where the element's
        // `name` must not be taken over.
        bool rear;
        std::string cameraName;
        std::optional<std::string> sceneName;
        double sceneAlpha;
    };
    // The odd values are deliberate inputs. "REAR" in capitals still selects the rear camera. The
    // alpha " 0.5 strong" reads as its leading number, 0.5, while "half" has no number and gives
    // 0. The scene's `name` counts in the first key set only, hence "ignored" in the second.
    const std::vector<Case> cases{
        {"second key set",
         screenWith(R"([{"itemType":"faceTime","cameraPosition":"REAR","name":"cam",)" +
                    std::string(frameKeys) +
                    R"(},{"itemType":"3DObject","fileName":"Cube.scn","name":"ignored","alpha":" 0.5 strong",
                         "backgroundColor":"#00FF00",)" +
                    std::string(frameKeys) + "}]"),
         true, "cam", std::nullopt, 0.5},
        {"first key set",
         legacyScreenWith(
             R"([{"itemType":"faceTime","cameraPosition":"front","name":"cam",)" +
             std::string(legacyFrameKeys) +
             R"(},{"itemType":"3DObject","fileName":"Cube.scn","name":"cube","elementAlpha":"half",
                                "elementBackgroundColor":"#00FF00",)" +
             std::string(legacyFrameKeys) + "}]"),
         false, "cam", "cube", 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Both cases call their screen "canvas", so the screens of the previous case are dropped
        // before the new configuration is shown.
        VelkApplication::shared()->screens.clear();
        setScreens(each.screens);
        const auto screen = showScreen("canvas");
        const auto camera = firstElement<FacetimeView>(*screen);
        const auto scene = firstElement<Ultimate3DObject>(*screen);
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(camera->showRearCamera, each.rear);
        EXPECT_EQ(camera->name, each.cameraName);
        // A camera keeps its name in its own field, and the name that ultimateName reads stays
        // unset, in contrast to the scene of the first key set.
        EXPECT_EQ(ultimateName(*camera), std::nullopt);
        EXPECT_EQ(scene->sceneName, "Cube.scn");
        EXPECT_EQ(ultimateName(*scene), each.sceneName);
        EXPECT_DOUBLE_EQ(scene->alpha(), each.sceneAlpha);
        EXPECT_EQ(scene->backgroundColor(), platform::graphics::colors::green);
        EXPECT_TRUE(ultimateFrame(*scene).has_value());
    }
}

TEST_F(LiveElements, aGrantedCameraShowsAMovingPictureOnlyWhileInTheWindow) {
    setScreens(screenWith(R"([{"itemType":"faceTime",)" + std::string(frameKeys) + "}]"));
    const auto screen = showScreen("canvas");
    const auto camera = firstElement<FacetimeView>(*screen);
    // The session may be created and started after the screen is shown, so both are polled, the
    // pointer first. The preview layer is read only after this wait.
    ASSERT_TRUE(waitFor([&] { return camera->session && camera->session->isRunning(); }));
    EXPECT_EQ(camera->prevLayer->videoGravity(), platform::av::VideoGravity::resizeAspectFill);
    // Filling the element, cropping what overflows.
    EXPECT_EQ(camera->prevLayer->frame(), camera->bounds());
    EXPECT_TRUE(camera->prevLayer->masksToBounds());
    const auto first = render("camera-first.png");
    // Gives the camera time to deliver another picture; two renderings in a row could show the
    // same one.
    settle(0.5);
    const auto later = render("camera-later.png");
    EXPECT_NE(first.premultipliedPixels(), later.premultipliedPixels());

    // Leaving the window stops the session at once and coming back starts it again, with no wait
    // in between. The session object survives the removal, which is why it can be asked
    // afterwards.
    camera->removeFromSuperview();
    EXPECT_FALSE(camera->session->isRunning());
    screen->scrollView()->addSubview(camera);
    EXPECT_TRUE(camera->session->isRunning());
}

TEST_F(LiveElements, aCameraOnAMissingSideShowsNothingAndReportsNothing) {
    // Only a back camera exists here, while the element names no `cameraPosition` and so wants the
    // front one. The override has to come before the screen is shown.
    platform::Settings::shared().override(CameraServices::devicesSetting, "back");
    // Capturing starts before the element is built, so that a line written during its setup would
    // be caught too.
    platform::ConsoleCapture console;
    setScreens(screenWith(R"([{"itemType":"faceTime",)" + std::string(frameKeys) + "}]"));
    const auto camera = firstElement<FacetimeView>(*showScreen("canvas"));
    // A session is created even when the wanted camera is missing, which makes it the sign that
    // setup has run. Without this wait the checks for absent things below could pass simply
    // because nothing had happened yet.
    ASSERT_TRUE(waitFor([&] { return camera->session != nullptr; }));
    EXPECT_FALSE(camera->frontCamera.has_value());
    EXPECT_EQ(camera->prevLayer, nullptr);
    EXPECT_TRUE(camera->subviews().empty());
    EXPECT_FALSE(console.contains("camera"));
}

TEST_F(LiveElements, aDeniedCameraShowsTheHintWhoseTapLeadsToTheSettings) {
    platform::Settings::shared().override(CameraServices::permissionAnswerSetting, "deny");
    setScreens(screenWith(R"([{"itemType":"faceTime",)" + std::string(frameKeys) + "}]"));
    const auto screen = showScreen("canvas");
    const auto camera = firstElement<FacetimeView>(*screen);
    // Denied access leaves the session null, so the wait is for the hint to appear as a subview.
    ASSERT_TRUE(waitFor([&] { return !camera->subviews().empty(); }));
    EXPECT_EQ(camera->session, nullptr);
    EXPECT_DOUBLE_EQ(camera->layer().borderWidth(), 0.3);
    const auto hint = std::dynamic_pointer_cast<platform::ui::Label>(camera->subviews().front());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), "Allow camera access for full fucntionality");
    render("camera-denied.png");

    // The tap goes to the element itself, and the alert is then found as the controller presented
    // by the screen.
    touches().tap(*camera);
    settle();
    const auto alert =
        std::dynamic_pointer_cast<platform::ui::AlertController>(screen->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Enable Camera");
    EXPECT_EQ(alert->message(), "Go to Settings?");
    EXPECT_EQ(alert->answerTitles(), (std::vector<std::string>{"Settings", "Cancel"}));
    // Created after the tap, so the line checked below can only come from the answer to the alert.
    const platform::ConsoleCapture console;
    ASSERT_TRUE(alert->answer("Settings"));
    settle();
    EXPECT_TRUE(platform::ui::Application::shared().openRequests().empty())
        << "the program has no settings page: the alert only closes";
    EXPECT_TRUE(console.contains("its settings are its options and environment variables"));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(LiveElements, aSceneElementShowsItsModelAndTurnsWhenDragged) {
    setScreens(screenWith(R"([{"itemType":"3DObject","fileName":"Cube.scn","backgroundColor":"#FFFFFF",)" +
                          std::string(frameKeys) + "}]"));
    const auto screen = showScreen("canvas");
    const auto scene = firstElement<Ultimate3DObject>(*screen);
    ASSERT_NE(scene, nullptr);
    // A scene that cannot be loaded raises an alert, so having none here means that the model was
    // found.
    EXPECT_EQ(platform::ui::AlertView::current(), nullptr);
    const auto camera = scene->pointOfView();
    EXPECT_TRUE(camera->camera->usesOrthographicProjection);
    // The camera node is the root's first child and the model's node its last; both positions are
    // checked, so adding nodes outside them would fail here.
    EXPECT_EQ(scene->aScene->rootNode()->childNodes().front(), camera);
    EXPECT_EQ(scene->aScene->rootNode()->childNodes().back(), scene->newNode);

    // The element's place in the whole picture. `at` takes fractions of it: on an element of 200
    // by 150, 0.02 is 4 points from the left and 3 from the top.
    const platform::graphics::Rect frame{scene->convertToRoot({0, 0}), scene->bounds().size};
    const auto at = [&](const platform::graphics::Image& picture, double fx, double fy) {
        return picture.pixelColor(static_cast<int>(frame.origin.x + frame.size.width * fx),
                                  static_cast<int>(frame.origin.y + frame.size.height * fy));
    };
    const auto before = render("scene-before.png");
    // The model has to cover the middle and leave two opposite corners to the white background, so
    // it is both visible and small enough for the element.
    EXPECT_NE(at(before, 0.5, 0.5), platform::graphics::colors::white);
    EXPECT_EQ(at(before, 0.02, 0.02), platform::graphics::colors::white);
    EXPECT_EQ(at(before, 0.98, 0.98), platform::graphics::colors::white);

    const auto centre = frame.center();
    // The drag starts at the centre and ends 80 to the right and 20 down. In an element of 200 by
    // 150 that stays inside, as the edges are 100 and 75 away.
    touches().pan({centre, {centre.x + 40, centre.y}, {centre.x + 80, centre.y + 20}}, 0.3);
    const auto after = render("scene-after.png");
    EXPECT_NE(after.premultipliedPixels(), before.premultipliedPixels());
}

TEST_F(LiveElements, aSceneNameThatNamesNoSceneFileShowsTheAlertAndAnEmptyElement) {
    // Five ways to miss: no extension, an empty name, a path that leads out of the folder, a file
    // that does not exist and a different extension.
    for (const std::string name : {"Cube", "", "../resources/Cube.scn", "missing.scn", "codesJSON.txt"}) {
        SCOPED_TRACE(name);
        VelkApplication::shared()->screens.clear();
        platform::ConsoleCapture console;
        setScreens(screenWith(R"([{"itemType":"3DObject","fileName":")" + name + R"(",)" +
                              std::string(frameKeys) + "}]"));
        const auto scene = firstElement<Ultimate3DObject>(*showScreen("canvas"));
        // The element is built even without a scene, so the screen keeps its place for it.
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->scene(), nullptr);
        const auto alert = platform::ui::AlertView::current();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "Couldn't find .scn file with that name");
        EXPECT_FALSE(console.lines().empty());
        // The current alert is shared by the whole program. Left open, it could satisfy the checks
        // of the next name even if that one raised none.
        alert->dismiss(0, false);
    }
}

// Adds a weather service and a controllable location to the fixture. Tests prepare the permission,
// the fix and the forecast first, then call showLabels and read the labels back with texts.
class LiveLabels : public BuilderFixture {
protected:
    void SetUp() override {
        BuilderFixture::SetUp();
        // Needs the server that the base SetUp provides, so it has to follow that call. Forecast
        // addresses then begin with the server's own, which answerForecast relies on.
        platform::Settings::shared().override(weatherServiceSetting, server->baseUrl());
    }
    static LocationServices& services() { return LocationServices::shared(); }
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

    void answerForecast(double latitude, double longitude, std::string body) {
        testsupport::ScriptedAnswer answer;
        answer.body = std::move(body);
        answer.contentType = "application/json";
        // The address comes from the same function the program has for its requests, and the
        // server's base is cut off its front to leave the path to answer. The coordinates
        // therefore have to equal those of the fix.
        const std::string address = VelkWeatherManager::requestAddress(latitude, longitude);
        server->answer(address.substr(server->baseUrl().size()), std::move(answer));
    }

    std::size_t forecastRequests() const {
        std::size_t count = 0;
        for (const auto& request : server->requests()) {
            // Counts a path only if "/forecast/" is at its very start; find gives 0 just in that
            // case.
            count += request.path.find("/forecast/") == 0 ? 1 : 0;
        }
        return count;
    }

    // One label of each live kind, in that order.
    std::shared_ptr<VelkUltimateScreenCreator> showLabels() {
        std::string elements = "[";
        int top = 0;
        // This order fixes the indexes in the tests: 0 to 2 are the location labels, 3 is the
        // forecast, and 4 to 6 are temperature, humidity and wind speed.
        for (const char* kind :
             {"latitude", "longitude", "altitude", "forecast", "temperature", "humidity", "windSpeed"}) {
            // `top` also tells whether an element came before: it is 0 only on the first pass,
            // then 30, 60 and so on up to 210. At a height of 25 the labels stay 5 apart.
            if (top > 0) {
                elements += ",";
            }
            top += 30;
            elements += R"({"itemType":"label","text":"as built","alternateText":")" + std::string(kind) +
                        R"(","left":"0","top":")" + std::to_string(top) + R"(","width":"200","height":"25"})";
        }
        setScreens(screenWith(elements + "]"));
        return showScreen("canvas");
    }

    // Copies the texts as they are at this moment. A test that waits for a change has to call it
    // again on each poll.
    static std::vector<std::string> texts(const VelkUltimateScreenCreator& screen) {
        std::vector<std::string> result;
        for (const auto& element : screen.elements()) {
            if (const auto label = std::dynamic_pointer_cast<UltimateLabel>(element)) {
                result.push_back(label->text());
            }
        }
        return result;
    }
};

TEST_F(LiveLabels, locationLabelsShowTheFixToThreeDecimals) {
    struct Case {
        platform::kits::Location fix;
        std::vector<std::string> shown;
    };
    // Values are rounded to three decimals and lose trailing zeros down to one digit: 37.785834
    // gives "37.786" and 10 gives "10.0". 1e-7 rounds to "0.0", 2.5e20 switches to an exponent,
    // and the half in -0.0005 rounds away from zero to "-0.001".
    for (const Case& each : {Case{{37.785834, -122.4064, 12.3456}, {"37.786", "-122.406", "12.346"}},
                             Case{{48.8583701, 10.0, 0}, {"48.858", "10.0", "0.0"}},
                             Case{{1e-7, 2.5e20, -0.0005}, {"0.0", "2.5e+20", "-0.001"}}}) {
        SCOPED_TRACE(each.shown.front());
        VelkApplication::shared()->screens.clear();
        // Permission and fix are in place before the labels are built, so the texts can be read at
        // once, without a wait.
        services().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
        services().setFix(each.fix);
        const auto shown = texts(*showLabels());
        // Only the three location labels are compared; the other four depend on a forecast that
        // this test does not set up.
        EXPECT_EQ(std::vector(shown.begin(), shown.begin() + 3), each.shown);
    }
}

TEST_F(LiveLabels, aFixWithoutNumbersLeavesTheLabelsAsBuiltAfterAConsoleLine) {
    services().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    // Latitude and altitude are not numbers but the longitude is, which shows that each label is
    // decided by its own value.
    services().setFix(platform::kits::Location{std::nan(""), 2, std::nan("")});
    platform::ConsoleCapture console;
    const auto shown = texts(*showLabels());
    // Empty is the state a live label is built in; the configured text "as built" does not appear.
    EXPECT_EQ(shown[0], "");
    EXPECT_EQ(shown[1], "2.0");
    EXPECT_EQ(shown[2], "");
    EXPECT_TRUE(console.contains("The device's location has no latitude to show"));
    EXPECT_TRUE(console.contains("The device's location is no place to ask the weather of"));
    // A place needs both coordinates, so one that is not a number is enough to keep the request
    // from being sent.
    EXPECT_EQ(forecastRequests(), 0u);
}

TEST_F(LiveLabels, weatherLabelsComeFromTheForecastAndItsCacheForAnHour) {
    services().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    services().setFix(platform::kits::Location{48.85, 2.35, 35});
    answerForecast(48.85, 2.35,
                   R"({"currently":{"summary":"Drizzle","temperature":12.5,"humidity":0.9,"windSpeed":4}})");
    // Read once, so that the ages of all cases are counted from the same moment.
    const auto now = platform::Date::now().secondsSince1970;
    struct Case {
        std::string name;
        std::optional<double> askedSecondsAgo;
        bool asks;
    };
    // The limit is 3600 seconds: 1800 is within it and uses the cache, 7200 is past it and asks.
    // Without a date the program asks although a cache is there.
    const std::vector<Case> cases{{"no date stored", std::nullopt, true},
                                  {"asked 30 minutes ago", 1800, false},
                                  {"asked two hours ago", 7200, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        VelkApplication::shared()->screens.clear();
        // Written anew for each case, because a case that asks replaces the stored forecast with
        // its answer.
        defaults().set("ultimateWeatherDictionary", platform::PropertyList::Dictionary{{"forecast", "Cached"},
                                                                                       {"temperature", 1.0},
                                                                                       {"humidity", 0.5},
                                                                                       {"windSpeed", 2}});
        if (each.askedSecondsAgo) {
            defaults().set(VelkWeatherScreen::lastWeatherRequestKey,
                           platform::Date{now - *each.askedSecondsAgo});
        } else {
            // Removes what an earlier case or the program stored, so the case really starts
            // without a date.
            defaults().remove(VelkWeatherScreen::lastWeatherRequestKey);
        }
        // The server's list of requests grows across the cases, so each one counts from here.
        const std::size_t asked = forecastRequests();
        const auto screen = showLabels();
        if (each.asks) {
            // The answer arrives later, so the forecast label is polled, and the other labels are
            // read once it has changed.
            ASSERT_TRUE(waitFor([&] { return texts(*screen)[3] == "Drizzle"; }));
            const auto shown = texts(*screen);
            // Humidity is a fraction shown as a percentage, 0.9 as "90.0%", and the whole number 4
            // still gets a decimal.
            EXPECT_EQ(std::vector(shown.begin() + 3, shown.end()),
                      (std::vector<std::string>{"Drizzle", "12.5", "90.0%", "4.0"}));
            EXPECT_EQ(defaults().dictionary("ultimateWeatherDictionary")->at("forecast"),
                      platform::PropertyList("Drizzle"));
            // The new forecast is also stored in the app group's defaults, and both copies have to
            // be equal.
            EXPECT_EQ(
                platform::UserDefaults::suite(appGroupSuiteName())->dictionary("ultimateWeatherDictionary"),
                defaults().dictionary("ultimateWeatherDictionary"));
        } else {
            // Cached values are there as soon as the screen is shown, hence no wait.
            const auto shown = texts(*screen);
            EXPECT_EQ(std::vector(shown.begin() + 3, shown.end()),
                      (std::vector<std::string>{"Cached", "1.0", "50.0%", "2.0"}));
        }
        // Four weather labels share a single request; one request for each label would fail here.
        EXPECT_EQ(forecastRequests() - asked, each.asks ? 1u : 0u);
    }
}

TEST_F(LiveLabels, labelsFillWhenAccessIsGrantedAndStayWhenItIsRefused) {
    answerForecast(48.85, 2.35, R"({"currently":{"summary":"Clear"}})");
    services().setFix(platform::kits::Location{48.85, 2.35, 35});
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        VelkApplication::shared()->screens.clear();
        // Clears the answer of the previous pass, so that the question can be asked again. The fix
        // is set once more afterwards, so the pass does not depend on it surviving the reset.
        services().reset();
        services().setFix(platform::kits::Location{48.85, 2.35, 35});
        // With no prepared answer the question stays open, which lets the test look at the labels
        // before it is answered.
        services().setPermissionAnswer(std::nullopt);
        platform::ConsoleCapture console;
        const auto screen = showLabels();
        // A live label is built empty.
        EXPECT_EQ(texts(*screen)[0], "");
        ASSERT_TRUE(services().isPermissionQuestionOpen());
        services().answerPermissionQuestion(allow);
        settle();
        if (allow) {
            EXPECT_EQ(texts(*screen)[0], "48.85");
            // The location labels are filled once the answer has settled, but the forecast still
            // has to come from the server.
            ASSERT_TRUE(waitFor([&] { return texts(*screen)[3] == "Clear"; }));
            // A forecast without numbers shows zeros.
            EXPECT_EQ(texts(*screen)[5], "0.0%");
        } else {
            // A refusal leaves the label empty even though a fix is available, and the console
            // says why.
            EXPECT_EQ(texts(*screen)[0], "");
            EXPECT_TRUE(console.contains("it was denied"));
        }
    }
}

} // namespace
} // namespace harrowmere::fixtures
