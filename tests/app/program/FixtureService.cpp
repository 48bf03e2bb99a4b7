/*
 * Starts configuration services on folders of the source tree, among them the one each fixture
 * test uses.
 */
#include "tests/app/program/FixtureService.h"

#include <filesystem>

namespace harrowmere::program::fixtures {

std::unique_ptr<serve::ConfigurationService> startSourceService(const std::string& folder) {
    auto service = serve::ConfigurationService::start(std::filesystem::path(HARROWMERE_SOURCE_DIR) / folder);
    EXPECT_NE(service, nullptr) << folder;
    return service;
}

void FixtureServiceTest::SetUp() {
    WorkFolderTest::SetUp();
    service = startSourceService("tests/app/program/fixture");
    // A fatal failure here makes GoogleTest skip the test body, which would use the null service.
    ASSERT_NE(service, nullptr);
}

} // namespace harrowmere::program::fixtures
