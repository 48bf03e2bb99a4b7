/*
 * Checks how location permission, device fixes and location managers act on each other. State
 * lives in one shared services object that tests set directly or through settings, while a manager
 * asks for permission and passes changes on to its delegate. Reports reach the delegate from the
 * run loop, so the tests run it after each change before they look at what was recorded. Where an
 * answer to the permission question is scripted, the change of status needs further passes of the
 * loop.
 */
#include "platform/kits/LocationManager.h"

#include "platform/core/RunLoop.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>

namespace platform::kits {
namespace {

// Appends what it hears, so a test sees the order of the reports and also notices one that came
// twice.
class RecordingDelegate final : public LocationManagerDelegate {
public:
    std::vector<AuthorizationStatus> changes;
    std::vector<Location> updates;
    void didUpdateLocations(LocationManager& /*manager*/, const std::vector<Location>& locations) override {
        updates.insert(updates.end(), locations.begin(), locations.end());
    }
    void didChangeAuthorization(LocationManager& /*manager*/, AuthorizationStatus status) override {
        changes.push_back(status);
    }
};

class LocationManagerTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        // The delegate is set for each test, and the fixture's own pointer keeps it alive until a
        // test lets go of it.
        manager->setDelegate(delegate);
    }
    static LocationServices& services() { return LocationServices::shared(); }

    std::shared_ptr<LocationManager> manager = std::make_shared<LocationManager>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(LocationManagerTest, TheStateStartsFromTheSettings) {
    Settings::shared().override(platform::kits::LocationServices::servicesSetting, "off");
    Settings::shared().override(platform::kits::LocationServices::authorizationSetting, "when-in-use");
    Settings::shared().override(platform::kits::LocationServices::fixSetting, "51.5,-0.12,30");
    EXPECT_FALSE(LocationManager::locationServicesEnabled());
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::authorizedWhenInUse);
    EXPECT_EQ(services().fix(), (Location{51.5, -0.12, 30}));
    // Services off: the device holds no location for the app.
    EXPECT_EQ(manager->location(), std::nullopt);

    // The new setting takes effect on the manager that already exists, without a restart or a new
    // fix.
    Settings::shared().override(platform::kits::LocationServices::servicesSetting, "on");
    EXPECT_EQ(manager->location(), (Location{51.5, -0.12, 30}));
}

TEST_F(LocationManagerTest, AFixIsHeldOnlyWhileAuthorised) {
    // The fix is set once, before the loop. Refused states merely hide it, so it shows again as
    // soon as an authorised state comes.
    services().setFix(Location{10, 20, 0});
    for (auto [status, holds] :
         {std::pair{AuthorizationStatus::notDetermined, false}, std::pair{AuthorizationStatus::denied, false},
          std::pair{AuthorizationStatus::restricted, false},
          std::pair{AuthorizationStatus::authorizedAlways, true},
          std::pair{AuthorizationStatus::authorizedWhenInUse, true}}) {
        services().setAuthorizationStatus(status);
        EXPECT_EQ(manager->location().has_value(), holds);
    }
}

TEST_F(LocationManagerTest, UnreadableSettingsGiveTheDefaults) {
    // Too few numbers, too many, words, and a space after the comma each make the whole text
    // unreadable. No part of it is used.
    for (const char* fix : {"", "1", "1,2,3,4", "north,south", "1, 2"}) {
        Settings::shared().override(platform::kits::LocationServices::fixSetting, fix);
        EXPECT_EQ(services().fix(), std::nullopt) << fix;
    }
    // A word that names no status counts as undecided, not as permission.
    Settings::shared().override(platform::kits::LocationServices::authorizationSetting, "granted");
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::notDetermined);
}

TEST_F(LocationManagerTest, AScriptedAnswerComesAfterTheQuestion) {
    // False scripts a refusal. The question opens during the request itself, but the answer and
    // the report wait for the run loop.
    services().setPermissionAnswer(false);
    manager->requestWhenInUseAuthorization();
    EXPECT_TRUE(services().isPermissionQuestionOpen());
    EXPECT_TRUE(delegate->changes.empty());

    // Two passes leave room for the answer and then for the delegate's report of it.
    RunLoop::main().runPending();
    RunLoop::main().runPending();
    EXPECT_FALSE(services().isPermissionQuestionOpen());
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::denied);
    EXPECT_EQ(delegate->changes, std::vector{AuthorizationStatus::denied});
}

TEST_F(LocationManagerTest, WithoutAScriptedAnswerTheQuestionWaitsForTheTest) {
    services().setPermissionAnswer(std::nullopt);
    manager->requestWhenInUseAuthorization();
    // A second request while the question is open doesn't ask again, so the count stays at 1 and
    // the delegate later hears one change.
    manager->requestWhenInUseAuthorization();
    RunLoop::main().runPending();
    EXPECT_TRUE(services().isPermissionQuestionOpen());
    EXPECT_EQ(services().permissionQuestionCount(), 1);

    // The kind of permission granted follows from the request: when-in-use was asked for, so that
    // is the status reported.
    services().answerPermissionQuestion(true);
    RunLoop::main().runPending();
    EXPECT_EQ(delegate->changes, std::vector{AuthorizationStatus::authorizedWhenInUse});
}

TEST_F(LocationManagerTest, NoQuestionOnceDecidedOrWithServicesOff) {
    services().setAuthorizationStatus(AuthorizationStatus::denied);
    manager->requestWhenInUseAuthorization();
    EXPECT_EQ(services().permissionQuestionCount(), 0);

    // The status goes back to undecided, so that switched-off services are the one reason left for
    // not asking.
    services().setAuthorizationStatus(AuthorizationStatus::notDetermined);
    services().setServicesEnabled(false);
    manager->requestWhenInUseAuthorization();
    EXPECT_EQ(services().permissionQuestionCount(), 0);
}

TEST_F(LocationManagerTest, AGoneDelegateOrManagerHearsNothing) {
    auto other = std::make_shared<LocationManager>();
    auto otherDelegate = std::make_shared<RecordingDelegate>();
    other->setDelegate(otherDelegate);
    // One delegate goes before the change and one manager goes after it but before the loop runs.
    // The second delegate stays alive, so it would record a report that still got through.
    delegate.reset();
    services().setAuthorizationStatus(AuthorizationStatus::authorizedAlways);
    other.reset();
    RunLoop::main().runPending();
    EXPECT_TRUE(otherDelegate->changes.empty());
}

TEST_F(LocationManagerTest, UpdatesReportFixesBeyondTheDistanceFilter) {
    services().setAuthorizationStatus(AuthorizationStatus::authorizedAlways);
    services().setFix(Location{51.5, -0.12, 0});
    manager->distanceFilter = 10;
    manager->startUpdatingLocation();
    EXPECT_TRUE(delegate->updates.empty()) << "the first report comes from the run loop";
    RunLoop::main().runPending();
    // About 7.4 m, then 16.7 m north of the first report; then updates stop.
    for (const double latitude : {51.5000667, 51.50015}) {
        // Distance is measured from the last reported fix, not from the last fix. The first move
        // of 7.4 m is held back by the 10 m filter. The second is just 9.3 m from that unreported
        // fix, but 16.7 m from the reported one, so it is passed on.
        services().setFix(Location{latitude, -0.12, 0});
        RunLoop::main().runPending();
    }
    manager->stopUpdatingLocation();
    // Half a degree is far beyond the filter, so only the stop can explain why this fix isn't
    // reported.
    services().setFix(Location{52, -0.12, 0});
    RunLoop::main().runPending();
    EXPECT_EQ(delegate->updates, (std::vector{Location{51.5, -0.12, 0}, Location{51.50015, -0.12, 0}}));
}

TEST_F(LocationManagerTest, AnUpdatingManagerLearnsTheFixOnceAllowedAlways) {
    services().setPermissionAnswer(true);
    services().setFix(Location{40, -74, 0});
    // Updates start before permission is given. The manager stays in the updating state and gets
    // the waiting fix once allowed, without a second start.
    manager->startUpdatingLocation();
    manager->requestAlwaysAuthorization();
    RunLoop::main().runPending();
    EXPECT_TRUE(delegate->updates.empty()) << "no fix before permission";
    // Further passes let the granted permission take effect and then the fix be reported.
    RunLoop::main().runPending();
    RunLoop::main().runPending();
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::authorizedAlways);
    EXPECT_EQ(delegate->updates, (std::vector{Location{40, -74, 0}}));
}

TEST_F(LocationManagerTest, ScriptedFixesArriveOnTheClock) {
    services().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    // Entries are split by semicolons, each with its time in seconds, a colon and the position.
    // "junk" and the entry with a negative time are skipped, and the entries around them still
    // play.
    Settings::shared().override(platform::kits::LocationServices::fixesSetting,
                                "1:10,20;junk;2.5:11,21;-1:0,0");
    manager->startUpdatingLocation();
    services().playScriptedFixes();
    // The first run ends at 1.5 seconds, past the fix at 1 but before the one at 2.5. The second
    // run ends at 3 and takes that one in.
    RunLoop::main().runFor(1.5);
    EXPECT_EQ(manager->location(), (Location{10, 20, 0}));
    RunLoop::main().runFor(1.5);
    EXPECT_EQ(delegate->updates, (std::vector{Location{10, 20, 0}, Location{11, 21, 0}}));
}

} // namespace
} // namespace platform::kits
