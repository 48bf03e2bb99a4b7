#include "tests/app/program/FixtureService.h"

#include <filesystem>

namespace harrowmere::program::fixtures {

void FixtureServiceTest::SetUp() {
    WorkFolderTest::SetUp();
    service = serve::ConfigurationService::start(std::filesystem::path(HARROWMERE_SOURCE_DIR) /
                                                 "tests/app/program/fixture");
    ASSERT_NE(service, nullptr);
}

} // namespace harrowmere::program::fixtures
