#include "platform/kits/StoreReview.h"

namespace platform::kits {
namespace {

int& requests() {
    static int count = 0;
    return count;
}

} // namespace

void StoreReview::requestReview() {
    ++requests();
}

int StoreReview::requestCount() {
    return requests();
}

} // namespace platform::kits
