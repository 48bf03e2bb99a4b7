/*
 * Checks when the location manager answers a fix, when it asks for permission and what its
 * delegate hears. The tests set the state of the shared location services, call currentLocation
 * and then run the main loop, because reports reach the listener only through it. The count of
 * permission questions shows whether the user was asked.
 */
#include "runtime/VelkLocationManager.h"

#include "platform/core/RunLoop.h"
#include "tests/support/system/SystemFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::kits::AuthorizationStatus;
using platform::kits::Location;
using platform::kits::LocationServices;

class StatusListener final : public VelkLocationProtocol {
public:
    // Reports are kept in order of arrival, so a test can check their number as well as their
    // content.
    std::vector<std::pair<bool, AuthorizationStatus>> reports;
    void locationStatusChanged(bool hasLocation, AuthorizationStatus status) override {
        reports.emplace_back(hasLocation, status);
    }
};

class VelkLocationManagerTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        services().setFix(Location{48.85, 2.35, 35});
        VelkLocationManager::shared()->delegate = listener;
    }
    static LocationServices& services() { return LocationServices::shared(); }
    // Runs the main loop until nothing is pending, including work queued by earlier work. Call it
    // before looking at the listener's reports.
    static void deliver() {
        while (platform::RunLoop::main().runPending()) {
        }
    }

    std::shared_ptr<StatusListener> listener = std::make_shared<StatusListener>();
};

TEST_F(VelkLocationManagerTest, AnAuthorisedDeviceAnswersItsFix) {
    services().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    EXPECT_EQ(VelkLocationManager::shared()->currentLocation(), (Location{48.85, 2.35, 35}));
    EXPECT_EQ(services().permissionQuestionCount(), 0);
}

TEST_F(VelkLocationManagerTest, AnUndecidedAppAsksAndTheListenerHearsTheAnswer) {
    for (bool allow : {true, false}) {
        // Back to the undecided state, so the second pass asks again and its count is 1, not 2.
        services().reset();
        services().setPermissionAnswer(allow);
        listener->reports.clear();

        // Even when permission will be granted, the first call returns nothing: the answer comes
        // later, through the listener.
        EXPECT_EQ(VelkLocationManager::shared()->currentLocation(), std::nullopt);
        EXPECT_EQ(services().permissionQuestionCount(), 1);
        deliver();
        const auto expected = allow ? std::pair{true, AuthorizationStatus::authorizedWhenInUse}
                                    : std::pair{false, AuthorizationStatus::denied};
        EXPECT_EQ(listener->reports, (std::vector{expected}));
    }
}

TEST_F(VelkLocationManagerTest, WithServicesOffNothingIsAsked) {
    services().setServicesEnabled(false);
    EXPECT_EQ(VelkLocationManager::shared()->currentLocation(), std::nullopt);
    EXPECT_EQ(services().permissionQuestionCount(), 0);
}

TEST_F(VelkLocationManagerTest, ADeniedAppIsNotAskedAgainAndAGoneListenerHearsNothing) {
    services().setAuthorizationStatus(AuthorizationStatus::denied);
    EXPECT_EQ(VelkLocationManager::shared()->currentLocation(), std::nullopt);
    EXPECT_EQ(services().permissionQuestionCount(), 0);

    // The fixture gives up its reference before the status changes. No reports can be read
    // afterwards, so the check is that delivery completes.
    listener.reset();
    services().setAuthorizationStatus(AuthorizationStatus::authorizedAlways);
    deliver();
}

} // namespace
} // namespace harrowmere
