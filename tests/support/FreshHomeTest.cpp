#include "tests/support/FreshHomeTest.h"

#include "platform/av/CaptureDevice.h"
#include "platform/av/PhotoLibrary.h"
#include "platform/av/ScreenRecorder.h"
#include "platform/av/SoundMix.h"
#include "platform/core/AppHome.h"
#include "platform/core/PersonalFolders.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/kits/AdsKit.h"
#include "platform/kits/Geocoder.h"
#include "platform/kits/LocationManager.h"
#include "platform/net/UrlCache.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/ImagePickerCamera.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace testsupport {
namespace {

void clearProcessState() {
    // Each dismissal brings the next waiting alert up; the bound only guards against a
    // delegate that shows a new alert whenever one goes.
    for (int left = 100; left > 0; --left) {
        const auto alert = platform::ui::AlertView::current();
        if (alert == nullptr) {
            break;
        }
        alert->dismiss(alert->cancelButtonIndex().value_or(0), false);
    }
    auto& application = platform::ui::Application::shared();
    application.setKeyWindow(nullptr);
    application.forgetOpenRequests();
    application.installOpener(nullptr);
    platform::PersonalFolders::shared().useDesktopFolders(false);
    platform::kits::AdsKit::shared().reset();
    platform::av::PhotoLibrary::shared().reset();
    platform::av::ScreenRecorder::shared().reset();
    platform::av::SoundMix::shared().reset();
    if (!application.isActive()) {
        application.becomeActive();
    }
    platform::kits::GeocodingService::shared().reset();
    platform::av::CameraServices::shared().reset();
    platform::ui::ImagePickerCamera::install(nullptr);
    platform::ui::ActivityViewController::installImageSaver(nullptr);
    platform::ui::ActivityViewController::installShareDestinations(nullptr);
    platform::ui::ActivityViewController::forgetShared();
    platform::Settings::shared().clearOverrides();
}

} // namespace

void FreshHomeTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "harrowmere-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    platform::AppHome::shared().setRoot(home_);
    clock_ = &platform::RunLoop::main().useManualClock();
    // No test reaches the desktop's real sound devices: SDL's dummy driver plays nowhere and its
    // microphone hears silence.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No test reaches the desktop's real location service; those of its client say so again.
    platform::Settings::shared().override(platform::kits::LocationServices::serviceSetting, "none");
}

bool FreshHomeTest::waitFor(const std::function<bool()>& predicate) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        platform::RunLoop::main().runUntil(predicate, 0.02);
        clock_->advance(0.01);
    }
    return true;
}

// Each test leaves the process as it found it; a fixture may set overrides before this base's
// SetUp runs.
void FreshHomeTest::TearDown() {
    clearProcessState();
    // While the home is still this test's: the cache's files are in it.
    platform::net::UrlCache::shared().removeAllCachedResponses();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

} // namespace testsupport
