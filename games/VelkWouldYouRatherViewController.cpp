/*
 * Puts a question pair on the card and answers the card's two requests: an ad attempt, and a fresh
 * card. The work to do after an ad waits in storedInterstitialBlock; several ad events can end the
 * wait, and the first to arrive takes the block. The ad show rate lives in shared settings, so the
 * screen borrows it on load and gives it back when about to disappear.
 */
#include "games/VelkWouldYouRatherViewController.h"

#include "games/LayoutLoading.h"
#include "platform/core/SharedFromThis.h"
#include "runtime/AdSettings.h"

#include <utility>

namespace harrowmere {

VelkWouldYouRatherViewController::VelkWouldYouRatherViewController()
    : contentView(firstViewOfNib<VelkWouldYouRatherContentView>(VelkWouldYouRatherContentView::nibName)) {}

std::shared_ptr<VelkWouldYouRatherViewController> VelkWouldYouRatherViewController::self() {
    return platform::sharedFrom(*this);
}

void VelkWouldYouRatherViewController::viewDidLoad() {
    VelkViewController::viewDidLoad();
    setUpContentView();
    // The old rate has to be saved before the next line overwrites it.
    previousInterstitialRate = AdSettings::shared().interstitialShowRate;
    AdSettings::shared().interstitialShowRate = AdSettings::shared().wyrInterstitialRate;
    setDelegate(self());
}

void VelkWouldYouRatherViewController::setUpContentView() {
    contentView->delegate = self();
    view()->addSubview(contentView);
    // On first load currentQuestion is empty; after a reset it still holds the old pair, which the
    // picker then avoids.
    currentQuestion =
        VelkWouldYouRatherJSONSerialization::nextWouldYouRatherQuestion(*screenData(), currentQuestion);
    connected(contentView->topQuestionLabel, "topQuestionLabel")->setText(currentQuestion->questionOne);
    connected(contentView->bottomQuestionLabel, "bottomQuestionLabel")->setText(currentQuestion->questionTwo);
}

void VelkWouldYouRatherViewController::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    contentView->setFrame({0, 0, view()->bounds().width(), screenHeight()});
}

void VelkWouldYouRatherViewController::viewWillDisappear(bool animated) {
    VelkViewController::viewWillDisappear(animated);
    AdSettings::shared().interstitialShowRate = previousInterstitialRate;
}

void VelkWouldYouRatherViewController::wouldLikeToPresentInterstitial(std::function<void()> completion) {
    // Stored ahead of the check below, because runStoredBlock reads the member.
    storedInterstitialBlock = std::move(completion);
    // Without ads nothing can show, so the card need not wait for an answer.
    if (!AdSettings::shared().adsOn || !pluginHasAdsEnabled()) {
        runStoredBlock();
        return;
    }
    // The attempt's own completion hears its end even when the back navigation's ad has made
    // the navigation controller this screen's delegate.
    setTriedToDisplayInterstitialCompletion([weak = std::weak_ptr(self())] {
        if (const auto screen = weak.lock()) {
            screen->runStoredBlock();
        }
    });
    loadInterstitial();
}

void VelkWouldYouRatherViewController::runStoredBlock() {
    // The member is emptied before the call, so a second ad event finds nothing to run, and a
    // block that stores a new one does not lose it.
    if (const auto block = std::exchange(storedInterstitialBlock, {})) {
        block();
    }
}

void VelkWouldYouRatherViewController::triedToDisplayInterstitialWithSuccess(bool success) {
    if (!success) {
        runStoredBlock();
    }
}

void VelkWouldYouRatherViewController::interstitialDidDismissScreen() {
    VelkViewController::interstitialDidDismissScreen();
    runStoredBlock();
}

void VelkWouldYouRatherViewController::wantsToResetView() {
    contentView->removeFromSuperview();
    contentView =
        firstViewOfNib<VelkWouldYouRatherContentView>(VelkWouldYouRatherContentView::nibName, self());
    setUpContentView();
    // The new card has no frame yet; it gets one in viewDidLayoutSubviews, so a layout pass is
    // requested.
    view()->setNeedsLayout();
}

} // namespace harrowmere
