#include "tests/addons/AddOnsFixture.h"

#include "runtime/DocumentsDirectory.h"

namespace harrowmere::fixtures {

namespace fs = std::filesystem;

void AddOnsFixture::SetUp() {
    FreshHomeTest::SetUp();
    fs::create_directories(documents());
}

fs::path AddOnsFixture::documents() const {
    return pathOf(documentsDirectoryURL());
}

} // namespace harrowmere::fixtures
