/*
 * Plays truth or dare with a stack of cards: moveView is the live card, and the two grey views
 * behind it only look like more. A press throws the card out through leftPressed or rightPressed;
 * truthCardSwiped or dareCardSwiped then goes through dealCard, which animates in a new card and
 * calls nextTruthOrDare to draw its text. The pools are filled from cycle, which mixes the child
 * items with the entries users stored. A form can add an entry to the current cycle, and its
 * callbacks all end in closeForm.
 */
#include "games/VelkModernTruthOrDare.h"

#include "foundation/AssetImage.h"
#include "foundation/ItemSettings.h"
#include "foundation/ScreenshotShare.h"
#include "foundation/Shuffle.h"
#include "games/LayoutLoading.h"
#include "games/TruthOrDareEntries.h"
#include "games/UserTruthsOrDares.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/events/TapGestureRecognizer.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "runtime/ScreenChildItemHelper.h"

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::AffineTransform;
using platform::graphics::Rect;

namespace {

constexpr double tilt = 0.01;
constexpr double dealing = 0.3;

// The frame moved the shortest way into the area, when it lies partly outside (its top left
// kept when it is the larger).
Rect movedInside(Rect frame, const Rect& area) {
    // Handles one axis at a time. With an area of 0 to 900, a frame from 720 to 920 moves by 900 -
    // 920 = -20; one at least as long as the area is aligned with its start.
    const auto shift = [](double low, double high, double areaLow, double areaHigh) {
        if (high - low >= areaHigh - areaLow || low < areaLow) {
            return areaLow - low;
        }
        return high > areaHigh ? areaHigh - high : 0.0;
    };
    return frame.offsetBy(shift(frame.minX(), frame.maxX(), area.minX(), area.maxX()),
                          shift(frame.minY(), frame.maxY(), area.minY(), area.maxY()));
}

} // namespace

VelkModernTruthOrDare::VelkModernTruthOrDare() = default;

std::shared_ptr<VelkModernTruthOrDare> VelkModernTruthOrDare::self() {
    return platform::sharedFrom(*this);
}

void VelkModernTruthOrDare::viewDidLoad() {
    VelkViewController::viewDidLoad();
    previousRate = AdSettings::shared().interstitialShowRate;
    childItems = ScreenChildItemHelper::getChildItems(*screenData());
    printChildEntries(childItems);
    truths.add(cycle(true));
    dares.add(cycle(false));

    view()->setBackgroundColor(platform::graphics::colors::darkGray);
    moveView->setBackgroundColor(platform::graphics::colors::white);
    moveView->delegate = self();
    truthButton->setBackgroundImage(assetImage("truth"), ui::controlState::Normal);
    truthButton->addTarget(self(), &VelkModernTruthOrDare::truthClicked, ui::controlEvent::TouchUpInside);
    dareButton->setBackgroundImage(assetImage("dare"), ui::controlState::Normal);
    dareButton->addTarget(self(), &VelkModernTruthOrDare::dareClicked, ui::controlEvent::TouchUpInside);
    farBackView->setBackgroundColor(platform::graphics::colors::lightGray);
    viewDirectlyBehindCard->setBackgroundColor(platform::graphics::colors::lightGray);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             farBackView, viewDirectlyBehindCard, truthButton, dareButton, moveView}) {
        view()->addSubview(part);
    }
}

std::vector<std::string> VelkModernTruthOrDare::cycle(bool truth) const {
    std::vector<std::string> entries = childEntries(childItems, truth);
    // Read from storage on each call, so a new cycle includes entries saved since the last one.
    auto stored = UserTruthsOrDares::texts(truth);
    entries.insert(entries.end(), std::make_move_iterator(stored.begin()),
                   std::make_move_iterator(stored.end()));
    shuffleStrings(entries);
    return entries;
}

void VelkModernTruthOrDare::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    // Runs once: a later pass would reset the current card's frame, perhaps in the middle of a
    // drag.
    if (cardsLaidOut_) {
        return;
    }
    cardsLaidOut_ = true;
    const double width = view()->bounds().width();
    const double height = screenHeight();
    moveView->setFrame({0.1 * width, 0.05 * height, 0.8 * width, 0.7 * height});
    // The resting place of each later card, noted before a drag or a throw can move this one.
    originalFrame = moveView->frame();
    // Squares of a quarter of the width below the card: on a tablet's proportions they would
    // reach under the banner and the tab bar, so they move up into the usable area.
    const Rect usable{0, 0, width, height};
    // At a width of 400 the truth square runs from 68 to 168 and the dare square from 232 to 332,
    // each 32 from the middle.
    truthButton->setFrame(movedInside(
        {0.5 * width - 0.25 * width - 0.08 * width, 0.8 * height, 0.25 * width, 0.25 * width}, usable));
    dareButton->setFrame(
        movedInside({0.5 * width + 0.08 * width, 0.8 * height, 0.25 * width, 0.25 * width}, usable));
    farBackView->setFrame({0.11 * width, 0.046 * height, 0.8 * width, 0.7 * height});
    farBackView->setAlpha(0.8);
    farBackView->layer().setCornerRadius(5);
    farBackView->setTransform(AffineTransform::rotation(tilt));
    viewDirectlyBehindCard->setFrame({0.08 * width, 0.054 * height, 0.8 * width, 0.7 * height});
    viewDirectlyBehindCard->layer().setCornerRadius(5);
    viewDirectlyBehindCard->setTransform(AffineTransform::rotation(-tilt));

    const double cardWidth = moveView->frame().width();
    const double cardHeight = moveView->frame().height();
    // The coordinates are inside the card: at 320 by 560 the button sits at 80, 476 and is 160 by
    // 56. It joins a card in nextTruthOrDare, after the card has been dealt.
    shareButton->setFrame(
        {0.25 * cardWidth, cardHeight - 0.15 * cardHeight, 0.5 * cardWidth, 0.1 * cardHeight});
    shareButton->setTitle("share", ui::controlState::Normal);
    shareButton->setTitleColor(platform::graphics::colors::black, ui::controlState::Normal);
    shareButton->addTarget(self(), &VelkModernTruthOrDare::takeScreenShot, ui::controlEvent::TouchUpInside);
    auto add = std::make_shared<ui::BarButtonItem>(ui::SystemItem::Add);
    add->setTarget(self(), &VelkModernTruthOrDare::addTruthOrDare);
    navigationItem()->setRightBarButtonItem(add);
}

void VelkModernTruthOrDare::viewDidAppear(bool animated) {
    VelkViewController::viewDidAppear(animated);
    VelkViewController::viewWillAppear(animated);
    AdSettings::shared().interstitialShowRate = AdSettings::shared().truthOrDareRate;
    // Set below once the opening card is ready, so it marks the first appearance rather than a
    // press. The rate above is needed on each appearance and so comes before this return.
    if (firstPress) {
        return;
    }
    moveView->setup();
    moveView->labelInfo->setText("TRUTH OR DARE");
    alphaDarkView = std::make_shared<ui::View>(view()->bounds());
    alphaDarkView->setBackgroundColor(platform::graphics::colors::black);
    alphaDarkView->setAlpha(0.6);
    view()->addSubview(alphaDarkView);
    // The dark view was added last and covers the whole screen, so the two buttons are raised
    // above it to stay usable.
    view()->bringSubviewToFront(truthButton);
    view()->bringSubviewToFront(dareButton);
    firstPress = true;
}

void VelkModernTruthOrDare::viewDidDisappear(bool animated) {
    VelkViewController::viewDidDisappear(animated);
    AdSettings::shared().interstitialShowRate = previousRate;
}

void VelkModernTruthOrDare::truthClicked() {
    press(true);
}

void VelkModernTruthOrDare::dareClicked() {
    press(false);
}

void VelkModernTruthOrDare::press(bool truth) {
    // A card already on its way out (thrown by a drag) must not be thrown, and dealt for,
    // twice.
    if (!buttonsEnabled || moveView->isLeaving()) {
        return;
    }
    // Stays false until the completion in dealCard, so a second tap during the throw or the deal
    // is ignored.
    buttonsEnabled = false;
    if (alphaDarkView) {
        alphaDarkView->removeFromSuperview();
    }
    if (truth) {
        moveView->leftPressed();
    } else {
        moveView->rightPressed();
    }
}

void VelkModernTruthOrDare::truthCardSwiped() {
    dealCard(true);
}

void VelkModernTruthOrDare::dareCardSwiped() {
    dealCard(false);
}

void VelkModernTruthOrDare::dealCard(bool truth) {
    setTriedToDisplayInterstitialCompletion({});
    loadInterstitial();
    // A truth seems to come from the card just behind, which flashes white; a dare from the
    // rear card.
    const auto& source = truth ? viewDirectlyBehindCard : farBackView;
    if (truth) {
        viewDirectlyBehindCard->setBackgroundColor(platform::graphics::colors::white);
    }
    auto card = std::make_shared<DraggableView>();
    card->setFrame(source->frame());
    // Matches the tilt of the view behind, so that the new card seems to lift off it.
    card->setTransform(AffineTransform::rotation(truth ? -tilt : tilt));
    card->setBackgroundColor(platform::graphics::colors::white);
    card->delegate = self();
    // From here on press and nextTruthOrDare act on the new card instead of the thrown one.
    moveView = card;
    view()->addSubview(card);
    const Rect resting = originalFrame.value_or(card->frame());
    ui::animate(
        dealing,
        [this, card, resting, truth] {
            // Straightened before the frame is set, because the frame of a rotated view is its
            // bounding box and not its own size.
            card->setTransform(AffineTransform::rotation(0));
            card->setFrame(resting);
            if (truth) {
                viewDirectlyBehindCard->setBackgroundColor(platform::graphics::colors::lightGray);
            }
        },
        [weak = std::weak_ptr(self()), truth](bool) {
            if (const auto screen = weak.lock()) {
                // The text is put on only after the card has landed, when its frame is final.
                screen->nextTruthOrDare(truth);
                screen->buttonsEnabled = true;
            }
        });
}

void VelkModernTruthOrDare::nextTruthOrDare(bool truth) {
    moveView->setup();
    moveView->labelInfo->setText(pool(truth).draw().value_or(truth ? noTruthsText : noDaresText));
    // One button serves all the dealt cards: adding it here takes it off the card before.
    moveView->addSubview(shareButton);
}

void VelkModernTruthOrDare::takeScreenShot() {
    platform::consoleLine("cli");
    // Weak, so that an open share sheet does not keep the screen alive; the next ad is requested
    // only from this callback.
    shareScreenshot(*this, [weak = std::weak_ptr(self())] {
        if (const auto screen = weak.lock()) {
            screen->setTriedToDisplayInterstitialCompletion({});
            screen->loadInterstitial();
            platform::consoleLine("dismissed the action");
        }
    });
}

void VelkModernTruthOrDare::addTruthOrDare() {
    // One form at a time: a second would cover the first, whose Cancel and Save would then close
    // only the newer one and leave the first on screen for good.
    if (addView->superview() != nullptr) {
        return;
    }
    if (alphaDarkView) {
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addAction([weak = std::weak_ptr(self())](ui::GestureRecognizer&) {
            if (const auto screen = weak.lock()) {
                screen->dismissAddTruthOrDare();
            }
        });
        alphaDarkView->addGestureRecognizer(tap);
    }
    auto form = firstViewOfNib<AddTruthOrDareView>(AddTruthOrDareView::nibName, self());
    form->delegate = self();
    form->setFrame(
        {0.1 * view()->bounds().width(), 0, 0.8 * view()->bounds().width(), 0.5 * view()->bounds().height()});
    addView = form;
    // The order of adding sets the layers: the dark view goes over the card and both buttons, then
    // the form goes over the dark view.
    if (alphaDarkView) {
        view()->addSubview(alphaDarkView);
    }
    view()->addSubview(addView);
}

void VelkModernTruthOrDare::dismissAddTruthOrDare() {
    closeForm();
}

void VelkModernTruthOrDare::exitSavedNewTruthOrDare() {
    closeForm();
}

void VelkModernTruthOrDare::savedNewTruthOrDareWithTruthOrDareString(const std::string& text, bool truth) {
    // Joins the current cycle, so it can come up before the next refill. Added to an empty pool it
    // is the only entry, and the next draw returns it.
    pool(truth).add(text);
    closeForm();
}

void VelkModernTruthOrDare::closeForm() {
    // Both views are only taken off the screen: the dark one is shown again next time, and addView
    // without a superview tells addTruthOrDare that a new form may open.
    if (alphaDarkView) {
        alphaDarkView->removeFromSuperview();
    }
    addView->removeFromSuperview();
}

} // namespace harrowmere
