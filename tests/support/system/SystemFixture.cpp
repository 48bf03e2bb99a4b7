#include "tests/support/system/SystemFixture.h"

#include "foundation/AudioManager.h"

namespace harrowmere::fixtures {

// The test's process state ends after the fixture; sounds stop first, while the servers and
// home they may read from are still there.
void SystemFixture::TearDown() {
    AudioManager::shared()->stopAll();
    FreshHomeTest::TearDown();
}

} // namespace harrowmere::fixtures
