/*
 * Makes the two listing screens available by class name and their layouts by nib name. One call to
 * registerClassifiedKinds does both, but the layouts go to the shared layout registry whichever
 * class registry is passed; registerClassifiedLayouts can fill a different one.
 */
#include "classifieds/ClassifiedKinds.h"

#include "classifieds/ApplyCraigsListView.h"
#include "classifieds/CraigsListTableViewCell.h"
#include "classifieds/CraigsListView.h"
#include "classifieds/VelkCraigsListVC.h"
#include "classifieds/VelkCraigsListViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

void registerClassifiedKinds(platform::ClassRegistry& registry) {
    registry.registerClass<VelkCraigsListViewController>("Quor_craigslist");
    // Known to the class lookup only by its module-qualified name.
    registry.registerClass<VelkCraigsListVC>("Harrowmere.VelkCraigsListVC");
    registerClassifiedLayouts(platform::ui::LayoutRegistry::shared());
}

void registerClassifiedLayouts(platform::ui::LayoutRegistry& registry) {
    registerCraigslistView(registry);
    registerCraigslistTableViewCell(registry);
    registerCraigsListFilterView(registry);
}

} // namespace harrowmere
