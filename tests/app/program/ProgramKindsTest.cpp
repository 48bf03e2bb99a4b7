/*
 * Fills an empty class registry through registerProgramKinds, then checks that five fixed names
 * are in it and that every name it lists makes a non-null object.
 */
#include "app/program/ProgramKinds.h"

#include "platform/core/ClassRegistry.h"
#include "tests/support/system/SystemFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

using ProgramKindsTest = fixtures::SystemFixture;

TEST_F(ProgramKindsTest, EveryRegisteredNameMakesItsObject) {
    platform::ClassRegistry registry;
    registerProgramKinds(registry);
    const auto names = registry.names();
    // These names are spelled out because the loop below would not notice a registration that has
    // disappeared.
    for (const char* expected : {"VelkViewController", "Dax_AlertView", "VelkRandomScreen", "Quor_refreshApp",
                                 "VelkA_design_menu"}) {
        EXPECT_NE(std::ranges::find(names, expected), names.end()) << expected;
    }
    for (const auto& name : names) {
        EXPECT_NE(registry.make(name), nullptr) << name;
    }
}

} // namespace
} // namespace harrowmere::program
