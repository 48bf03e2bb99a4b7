#include "app/program/ProgramKinds.h"
#include "foundation/FavoritesBarButton.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FileContents.h"
#include "runtime/SpecialScreenTypes.h"
#include "tests/support/system/SystemFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace harrowmere::program {
namespace {

using ConfigurationReferenceTest = fixtures::SystemFixture;

// The item types that the authors' reference describes: the "### `TYPE`" headings of its
// "## Item types" section.
std::set<std::string> typesInTheReference() {
    const auto reference =
        platform::readFileContents(std::filesystem::path(HARROWMERE_SOURCE_DIR) / "docs/CONFIGURATION.md");
    std::set<std::string> types;
    std::istringstream lines(reference.value_or(""));
    bool inItemTypes = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("## ")) {
            inItemTypes = line == "## Item types";
        } else if (inItemTypes && line.starts_with("### `")) {
            const auto end = line.find('`', 5);
            types.insert(line.substr(5, end == std::string::npos ? std::string::npos : end - 5));
        }
    }
    return types;
}

// Every item type that a configuration can name has its entry, and every entry names one: the
// classes that the factory makes by name, the types that the configuration parse itself takes
// (the ads settings, JSON snippets, the widget's screen) and the launcher the factory runs.
TEST_F(ConfigurationReferenceTest, DescribesEveryItemTypeAndNoOther) {
    platform::ClassRegistry registry;
    registerProgramKinds(registry);
    std::set<std::string> known{std::string(adsScreenType), std::string(snippetScreenType),
                                std::string(widgetScreenType), std::string(nativeAppLauncherType)};
    for (const auto& name : registry.names()) {
        // Made by name for the favourites button of the bars, never by an item.
        if (name != favoritesBarButtonClassName) {
            known.insert(name);
        }
    }
    const auto described = typesInTheReference();
    for (const auto& type : known) {
        EXPECT_TRUE(described.contains(type)) << "docs/CONFIGURATION.md has no entry for " << type;
    }
    for (const auto& type : described) {
        EXPECT_TRUE(known.contains(type))
            << "docs/CONFIGURATION.md describes " << type << ", which is no item type";
    }
}

} // namespace
} // namespace harrowmere::program
