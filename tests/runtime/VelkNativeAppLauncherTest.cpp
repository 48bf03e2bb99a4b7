/*
 * Checks the action that hands an address to another app. Each case sets which URL schemes the
 * device can open, runs an action item and then looks at one of two outcomes: a new entry in the
 * application's list of open requests, or an "Error" alert with a certain message. Most behaviour
 * is covered by one table, and the remaining tests deal with data that is not text or cannot be
 * encoded.
 */
#include "runtime/VelkNativeAppLauncher.h"

#include "platform/core/Settings.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/AlertView.h"
#include "tests/runtime/ActionFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::Json;
using ::testing::ElementsAre;

// Expected whenever the launch kind is treated as a store-review address and that address cannot
// be opened.
constexpr std::string_view reviewFailure =
    "Couldn't Launch App Review Store, Please Check iTunes ID on Mac App. App must be live on App Store";

class VelkNativeAppLauncherTest : public fixtures::ActionFixture {
protected:
    static void allowSchemes(std::string schemes) {
        platform::Settings::shared().override(platform::ui::openableSchemesSetting, std::move(schemes));
    }
    // Gives a reference to the live list, which grows as cases run. Take the size before an
    // action, not the reference, to see what it added.
    static const std::vector<platform::ui::Application::OpenRequest>& openRequests() {
        return platform::ui::Application::shared().openRequests();
    }
};

TEST_F(VelkNativeAppLauncherTest, EachTargetKindOpensItsURLOrSaysWhyNot) {
    // Exactly one of `opened` and `error` is filled in for each case, and an empty `opened`
    // selects the alert checks in the loop.
    struct Case {
        Json settings;
        std::string openableSchemes;
        // The URL opened, or the message of the "Error" alert shown instead.
        std::string opened;
        std::string error;
    };
    const std::vector<Case> cases{
        {{{"appToLaunch", "dialer"}, {"dataURL", "555 1234"}}, "tel", "tel://555%201234", ""},
        {{{"appToLaunch", "dialer"}, {"dataURL", "555"}}, "", "", "Couldn't start call"},
        {{{"appToLaunch", "sms"}, {"dataURL", "+1555"}}, "sms", "sms:+1555", ""},
        {{{"appToLaunch", "sms"}, {"dataURL", "+1555"}}, "", "", "SMS is not supported"},
        {{{"appToLaunch", "mail"}, {"dataURL", "me@mail.example"}}, "mailto", "mailto:me@mail.example", ""},
        {{{"appToLaunch", "mail"}, {"dataURL", "me@mail.example"}}, "", "", "Sending mail is not supported"},
        {{{"appToLaunch", "googleMaps"}, {"dataURL", "Tour Eiffel"}},
         "https",
         "https://maps.google.com/maps?q=Tour%20Eiffel",
         ""},
        {{{"appToLaunch", "googleMaps"}, {"dataURL", "x"}}, "", "", "We couldn't send this request"},
        {{{"appToLaunch", "bookStore"}, {"dataURL", "id42"}}, "itms-books", "itms-books:id42", ""},
        {{{"appToLaunch", "bookStore"}, {"dataURL", "id42"}},
         "",
         "",
         "This device can't be used with this url scheme"},
        {{{"appToLaunch", "browser"}, {"dataURL", "https://web.example/a?b=c"}},
         "https",
         "https://web.example/a?b=c",
         ""},
        {{{"appToLaunch", "browser"}, {"dataURL", "word"}}, "https", "", "Browser not supported"},
        {{{"appToLaunch", "musicStore"}, {"dataURL", "music://x"}}, "", "", "Music store not supported"},
        {{{"appToLaunch", "youTube"}, {"dataURL", "https://v.example/1"}}, "", "", "YouTube url is invalid"},
        {{{"appToLaunch", "appStore"}, {"dataURL", "https://s.example/1"}},
         "",
         "",
         "Appstore link is invalid"},
        {{{"appToLaunch", "customURLScheme"}, {"dataURL", "myapp://open"}}, "myapp", "myapp://open", ""},
        {{{"appToLaunch", "customURLScheme"}, {"dataURL", "myapp://open"}},
         "",
         "",
         "The device cannot open with this url scheme"},
        // Escapes already in the data are escaped again.
        {{{"appToLaunch", "dialer"}, {"dataURL", "100%"}}, "tel", "tel://100%25", ""},
        // Not a table key: a store-review address.
        {{{"appToLaunch", "https://store.example/review?id=1"}},
         "https",
         "https://store.example/review?id=1",
         ""},
        {{{"appToLaunch", "https://store.example/review?id=1"}}, "", "", std::string(reviewFailure)},
        {{{"appToLaunch", "https://store.example/review"}, {"dataURL", "x"}},
         "https",
         "",
         "Data String Must Empty For Write a Review Action"},
        {{{"appToLaunch", "dialer"}}, "tel", "", std::string(reviewFailure)},
        {{{"appToLaunch", "not an address"}}, "", "", "App couldn't generate a valid URL from that input"},
        {Json::object(), "https", "", "No Action was Found. Double-check action or iTunes ID"},
        {{{"dataURL", "https://web.example"}},
         "https",
         "",
         "No Action was Found. Double-check action or iTunes ID"},
        {{{"appToLaunch", 3}, {"dataURL", "https://web.example"}},
         "https",
         "",
         "No Action was Found. Double-check action or iTunes ID"},
    };
    for (const auto& [settings, schemes, opened, error] : cases) {
        SCOPED_TRACE(settings.dump() + " with schemes '" + schemes + "'");
        allowSchemes(schemes);
        // Requests from earlier cases stay in the list, so each case is judged by the growth from
        // this count.
        const std::size_t requestsBefore = openRequests().size();

        run(actionItem("Ostra_launchNativeApp", settings));

        if (!opened.empty()) {
            // This must stop the test on failure, since back() on an empty list would be
            // undefined.
            ASSERT_EQ(openRequests().size(), requestsBefore + 1);
            EXPECT_EQ(openRequests().back().url.absoluteString(), opened);
            EXPECT_TRUE(currentAlert().empty());
        } else {
            EXPECT_EQ(openRequests().size(), requestsBefore);
            EXPECT_THAT(currentAlert(), ElementsAre("Error", error, "OK"));
            // The alert has to be answered here, or it would still be showing when a later case
            // expects none. The condition avoids a null dereference if no alert came up; the line
            // above has then already failed.
            if (const auto alert = platform::ui::AlertView::current()) {
                alert->answer("OK");
            }
        }
    }
}

TEST_F(VelkNativeAppLauncherTest, DataThatIsNoTextMakesTheKindAReviewAddress) {
    allowSchemes("https");
    // The number 5 is dropped as if no data were given, so "browser" is itself tried as a review
    // address and fails, although https can be opened.
    run(actionItem("Ostra_launchNativeApp", {{"appToLaunch", "browser"}, {"dataURL", 5}}));
    EXPECT_TRUE(openRequests().empty());
    EXPECT_THAT(currentAlert(), ElementsAre("Error", reviewFailure, "OK"));
}

TEST_F(VelkNativeAppLauncherTest, DataThatCannotBeEncodedMakesNoURL) {
    allowSchemes("tel");
    // The byte 0xff is not valid UTF-8, so it cannot be percent-encoded. The scheme is allowed and
    // a message is passed in, yet the general invalid-URL alert appears, which shows that encoding
    // fails before that message comes into play.
    VelkNativeAppLauncher::openAppURL("tel://", "\xff", "Couldn't start call");
    EXPECT_TRUE(openRequests().empty());
    EXPECT_THAT(currentAlert(),
                ElementsAre("Error", "App couldn't generate a valid URL from that input", "OK"));
}

} // namespace
} // namespace harrowmere
