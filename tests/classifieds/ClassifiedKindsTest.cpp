/*
 * Fills a registry of its own with the classified kinds, then checks that each name makes a
 * VelkViewController and that the shared layout registry has the screens' nibs.
 */
#include "classifieds/ClassifiedKinds.h"

#include "foundation/VelkViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "tests/support/system/SystemFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

using ClassifiedKindsTest = fixtures::SystemFixture;

TEST_F(ClassifiedKindsTest, EveryRegisteredNameMakesItsScreenAndTheLayoutsAreThere) {
    platform::ClassRegistry registry;
    registerClassifiedKinds(registry);
    // Compared as a whole list, so a kind that is added, renamed or moved fails here; the loop
    // below then tries each name.
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"Harrowmere.VelkCraigsListVC", "Quor_craigslist"}));
    for (const auto& name : registry.names()) {
        EXPECT_NE(registry.makeKindOf<VelkViewController>(name), nullptr) << name;
    }
    EXPECT_FALSE(registry.isRegistered("VelkCraigsListVC")) << "only by its module-qualified name";
    for (const char* nib : {"CraigslistView", "CraigslistTableViewCell", "CraigsListFilterView"}) {
        EXPECT_TRUE(platform::ui::LayoutRegistry::shared().hasNib(nib)) << nib;
    }
}

} // namespace
} // namespace harrowmere::fixtures
