#include "platform/kits/StoreReview.h"

#include "platform/core/ProcessState.h"

namespace platform::kits {
namespace {

int& requests() {
    struct Holder {
        int count{0};
    };
    return ProcessState::current().member<Holder>().count;
}

} // namespace

void StoreReview::requestReview() {
    ++requests();
}

int StoreReview::requestCount() {
    return requests();
}

} // namespace platform::kits
