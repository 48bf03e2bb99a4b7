#pragma once

#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <memory>
#include <string>
#include <vector>

namespace harrowmere::program::fixtures {

// The configuration service of a folder of the source tree; fails the test when it does not start.
std::unique_ptr<serve::ConfigurationService> startSourceService(const std::string& folder);

// A work-folder test with the configuration service of the fixture folder
// (tests/app/program/fixture) running.
class FixtureServiceTest : public WorkFolderTest {
protected:
    void SetUp() override;

    // A scripted headless run of the service's configuration `appId`.
    ProgramOutcome runScript(const std::string& appId, const std::string& script,
                             const std::vector<std::string>& arguments = {},
                             const std::string& environment = {}) const {
        return fixtures::runScript(service->dataURL(appId), work, script, arguments, environment);
    }

    std::unique_ptr<serve::ConfigurationService> service;
};

} // namespace harrowmere::program::fixtures
