#pragma once

#include "addons/VelkFileManager.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/TestFiles.h"

#include <filesystem>

namespace harrowmere::fixtures {

using testsupport::filesUnder;
using testsupport::writeFile;

// A fresh home whose documents folder exists.
class AddOnsFixture : public testsupport::FreshHomeTest {
protected:
    void SetUp() override;

    std::filesystem::path documents() const;
    static platform::Url url(const std::filesystem::path& path) { return platform::Url::fileUrl(path); }
};

} // namespace harrowmere::fixtures
