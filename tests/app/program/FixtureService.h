#pragma once

#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <memory>

namespace harrowmere::program::fixtures {

// A work-folder test with the configuration service of the fixture folder
// (tests/app/program/fixture) running.
class FixtureServiceTest : public WorkFolderTest {
protected:
    void SetUp() override;

    std::unique_ptr<serve::ConfigurationService> service;
};

} // namespace harrowmere::program::fixtures
