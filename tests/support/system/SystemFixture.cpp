#include "tests/support/system/SystemFixture.h"

#include "foundation/AudioManager.h"
#include "runtime/AdSettings.h"
#include "runtime/JSONManager.h"
#include "runtime/VelkApplication.h"

#include <memory>

namespace harrowmere::fixtures {
namespace {

void clearSystemState() {
    VelkApplication::setShared(std::make_shared<VelkApplication>());
    AdSettings::shared() = AdSettings();
    AudioManager::shared()->stopAll();
    JSONManager::defaultManager().setDelegate({});
}

} // namespace

void SystemFixture::SetUp() {
    FreshHomeTest::SetUp();
    clearSystemState();
}

void SystemFixture::TearDown() {
    clearSystemState();
    FreshHomeTest::TearDown();
}

} // namespace harrowmere::fixtures
