#pragma once

#include "platform/core/Settings.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::kits {

// How the stand-in answers every ad request: "fill" or "nofill" (anything else is no fill),
// after "ads.delay" seconds on the run loop's clock (a text that is not a number of seconds
// of 0 or more answers at once). Read at each request, so a test may change them between
// requests. No fill by default, promptly, so that whatever waits behind an ad carries on.
inline constexpr Setting adsOutcomeSetting{"ads.outcome", "nofill"};
inline constexpr Setting adsDelaySetting{"ads.delay", "0"};

// The targeting options of one request; the system only ever sends empty ones.
struct AdRequest {};

enum class AdFormat { banner, interstitial };

struct AdRequestRecord {
    AdFormat format;
    std::string adUnitID;

    bool operator==(const AdRequestRecord&) const = default;
};

// What the settings say about one request.
struct AdAnswer {
    bool filled = false;
    double delaySeconds = 0;
};

// The ads kit's process-wide state. Nothing goes to a network: each request is recorded and
// answered from the settings. Main thread only.
class AdsKit {
public:
    static AdsKit& shared();

    void configure(std::string applicationIdentifier);
    const std::optional<std::string>& applicationIdentifier() const { return applicationIdentifier_; }
    int configureCount() const { return configureCount_; }

    // Records the request and reads its answer from the settings.
    AdAnswer answer(AdFormat format, const std::string& adUnitID);
    // Every request so far, in order.
    const std::vector<AdRequestRecord>& requests() const { return requests_; }
    // Unconfigured, with nothing recorded: tests start each case so.
    void reset() { *this = AdsKit(); }

private:
    AdsKit() = default;

    std::optional<std::string> applicationIdentifier_;
    int configureCount_ = 0;
    std::vector<AdRequestRecord> requests_;
};

} // namespace platform::kits
