#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

namespace platform::kits {

class Interstitial;

// The screen an interstitial shows: "Test Ad" on black and a close button at the top right.
// It keeps its interstitial alive while it is up, so that the dismissal is reported.
class InterstitialAdScreen : public ui::ViewController {
public:
    static constexpr const char* placeholderText = "Test Ad";
    static constexpr const char* closeTitle = "Close";

    explicit InterstitialAdScreen(std::shared_ptr<Interstitial> interstitial);

    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void close();

    std::shared_ptr<Interstitial> interstitial_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Button> closeButton_;
};

} // namespace platform::kits
