#include "foundation/BackNavigationRateSwap.h"

#include "platform/core/ProcessState.h"
#include "runtime/AdSettings.h"

namespace harrowmere {
namespace {

// Main thread only, as the show rate itself.
struct RunningSwaps {
    int count = 0;
    double rateBefore = 0;
};

RunningSwaps& runningSwaps() {
    return platform::ProcessState::current().member<RunningSwaps>();
}

} // namespace

std::shared_ptr<BackNavigationRateSwap> BackNavigationRateSwap::begin(double backRate) {
    RunningSwaps& swaps = runningSwaps();
    double& showRate = AdSettings::shared().interstitialShowRate;
    if (swaps.count == 0) {
        swaps.rateBefore = showRate;
    }
    ++swaps.count;
    showRate = backRate;
    return std::shared_ptr<BackNavigationRateSwap>(new BackNavigationRateSwap());
}

BackNavigationRateSwap::~BackNavigationRateSwap() {
    end();
}

void BackNavigationRateSwap::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    RunningSwaps& swaps = runningSwaps();
    if (--swaps.count == 0) {
        AdSettings::shared().interstitialShowRate = swaps.rateBefore;
    }
}

double BackNavigationRateSwap::rateToRestore() {
    const RunningSwaps& swaps = runningSwaps();
    return swaps.count > 0 ? swaps.rateBefore : AdSettings::shared().interstitialShowRate;
}

} // namespace harrowmere
