#pragma once

#include "platform/kits/AdsKit.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ui {
class Label;
class ViewController;
} // namespace platform::ui

namespace platform::kits {

// The ads kit's banner. Its request is answered by the kit's settings; a filled banner shows a
// grey strip labelled "Test Ad", an unfilled one stays transparent, as the platform's does
// when no ad comes.
class BannerView : public ui::View {
public:
    static constexpr const char* placeholderText = "Test Ad";

    BannerView();

    const std::string& adUnitID() const { return adUnitID_; }
    void setAdUnitID(std::string adUnitID) { adUnitID_ = std::move(adUnitID); }
    // Held weakly: the controller that would present the ad's landing page.
    std::shared_ptr<ui::ViewController> rootViewController() const { return rootViewController_.lock(); }
    void setRootViewController(const std::shared_ptr<ui::ViewController>& controller) {
        rootViewController_ = controller;
    }

    // Only the answer to the latest request is shown.
    void load(const AdRequest& request);
    bool hasAd() const { return hasAd_; }

    void layoutSubviews() override;

private:
    void show(bool filled);

    std::string adUnitID_;
    std::weak_ptr<ui::ViewController> rootViewController_;
    std::shared_ptr<ui::Label> label_;
    bool hasAd_ = false;
    std::uint64_t latestRequest_ = 0;
};

} // namespace platform::kits
