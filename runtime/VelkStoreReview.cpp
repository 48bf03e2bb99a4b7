#include "runtime/VelkStoreReview.h"

#include "platform/kits/StoreReview.h"

namespace harrowmere {

void VelkStoreReview::perform() {
    platform::kits::StoreReview::requestReview();
}

} // namespace harrowmere
