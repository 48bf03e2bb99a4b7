#pragma once

#include <memory>

namespace harrowmere {

// The back rate swapped in for the show rate while a back-navigation ad attempt runs. While
// any such attempt runs, the show rate is the back rate of the latest; when the last of them
// has ended, the show rate that was in force before the first comes back, so that a second
// pop during a pending attempt cannot make the back rate stick. An attempt ends once, however
// many reports its end brings, and ends when its swap is dropped unended.
class BackNavigationRateSwap {
public:
    static std::shared_ptr<BackNavigationRateSwap> begin(double backRate);
    ~BackNavigationRateSwap();
    BackNavigationRateSwap(const BackNavigationRateSwap&) = delete;
    BackNavigationRateSwap& operator=(const BackNavigationRateSwap&) = delete;

    void end();

    // The show rate that goes back when every running attempt has ended: the current one
    // when none runs.
    static double rateToRestore();

private:
    BackNavigationRateSwap() = default;

    bool ended_ = false;
};

} // namespace harrowmere
