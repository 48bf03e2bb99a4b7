/*
 * Runs the two-button game: viewDidLoad fills one pool per kind from the screen's child items, and
 * a tap on either button ends in press, which requests an ad, moves the card and then draws the
 * next text. The first press goes through showFirstCard, which creates displayView; later ones go
 * through flipCard, which needs it. Both pools refill through cycle, so childItems must stay
 * loaded. While the screen is up it replaces the interstitial rate shared through AdSettings, and
 * it puts the earlier one back on leaving.
 */
#include "games/TruthOrDareViewController.h"

#include "games/CardText.h"
#include "games/TruthOrDareEntries.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Font.h"
#include "platform/kits/Interstitial.h"
#include "platform/ui/events/Animation.h"
#include "runtime/AdSettings.h"
#include "runtime/ScreenChildItemHelper.h"
#include "runtime/VelkHelper.h"

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::Color;
using platform::graphics::Font;
using platform::graphics::Rect;

namespace {

constexpr Color truthBlue{68.0 / 255, 135.0 / 255, 218.0 / 255, 1};
constexpr Color dareRed{199.0 / 255, 10.0 / 255, 33.0 / 255, 1};
// One stage of showFirstCard, which chains three of them, so the first text is fully visible after
// about 0.9 seconds.
constexpr double step = 0.3;
constexpr double flip = 0.6;

std::shared_ptr<ui::Button> bigButton(const char* title, const Color& colour) {
    auto button = std::make_shared<ui::Button>();
    button->setBackgroundColor(colour);
    button->layer().setBorderColor(platform::graphics::colors::white);
    button->layer().setBorderWidth(5);
    button->layer().setCornerRadius(10);
    button->setTitle(title, ui::controlState::Normal);
    button->setTitleColor(platform::graphics::colors::white, ui::controlState::Normal);
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
    button->titleLabel()->setFont(Font::named("Arial", 50));
    return button;
}

} // namespace

TruthOrDareViewController::TruthOrDareViewController()
    : truthButton(bigButton("TRUTH", truthBlue)), dareButton(bigButton("DARE", dareRed)),
      orLabel(std::make_shared<ui::Label>()), displayTextView(std::make_shared<ui::Label>()) {
    orLabel->setText("or");
    orLabel->setTextColor(platform::graphics::colors::white);
    orLabel->setTextAlignment(platform::graphics::TextAlignment::center);
    orLabel->setFont(Font::named("Arial", 40));
    displayTextView->setBackgroundColor(platform::graphics::colors::clear);
    displayTextView->setTextColor(platform::graphics::colors::white);
    displayTextView->setNumberOfLines(0);
    showAuthorTextOnCard(*displayTextView);
}

// Works only once a shared_ptr owns the screen, so the constructor must not call it.
std::shared_ptr<TruthOrDareViewController> TruthOrDareViewController::self() {
    return platform::sharedFrom(*this);
}

// Serves both the first fill and each later refill of a pool. The list is empty when no child has
// a text of that kind, and a draw from the empty pool then gives nothing.
std::vector<std::string> TruthOrDareViewController::cycle(bool truth) const {
    return childEntries(childItems, truth);
}

void TruthOrDareViewController::viewDidLoad() {
    VelkViewController::viewDidLoad();
    // The targets need the screen itself, which exists only now.
    truthButton->addTarget(self(), &TruthOrDareViewController::truthHit, ui::controlEvent::TouchUpInside);
    dareButton->addTarget(self(), &TruthOrDareViewController::dareHit, ui::controlEvent::TouchUpInside);
    view()->addSubview(truthButton);
    view()->addSubview(orLabel);
    view()->addSubview(dareButton);
    childItems = ScreenChildItemHelper::getChildItems(*screenData());
    // Read here because viewDidAppear overwrites the shared rate; viewDidDisappear restores this
    // value.
    previousRate = AdSettings::shared().interstitialShowRate;
    printChildEntries(childItems);
    truths.add(cycle(true));
    dares.add(cycle(false));
}

void TruthOrDareViewController::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    // Later layout passes must leave the frames alone, or they would undo the small squares set by
    // showFirstCard.
    if (!firstTimeLoad) {
        return;
    }
    firstTimeLoad = false;
    const double width = screenWidth();
    const double height = screenHeight();
    // On a height of 800 the truth button spans 120 to 280, the label 280 to 400 and the dare
    // button 400 to 560, each starting where the one above ends.
    truthButton->setFrame({0.1 * width, 0.15 * height, 0.8 * width, 0.2 * height});
    orLabel->setFrame({0.1 * width, truthButton->frame().maxY(), 0.8 * width, 0.15 * height});
    dareButton->setFrame({0.1 * width, orLabel->frame().maxY(), 0.8 * width, 0.2 * height});
}

void TruthOrDareViewController::viewDidAppear(bool animated) {
    VelkViewController::viewDidAppear(animated);
    VelkViewController::viewWillAppear(animated);
    AdSettings::shared().interstitialShowRate = AdSettings::shared().truthOrDareRate;
}

void TruthOrDareViewController::viewDidDisappear(bool animated) {
    VelkViewController::viewDidDisappear(animated);
    AdSettings::shared().interstitialShowRate = previousRate;
}

void TruthOrDareViewController::truthHit() {
    press(true);
}

void TruthOrDareViewController::dareHit() {
    press(false);
}

void TruthOrDareViewController::press(bool truth) {
    setInterstitial(
        std::make_shared<platform::kits::Interstitial>(AdSettings::shared().interstitialAdUnitId));
    interstitial()->load({});
    if (firstClick) {
        showFirstCard(truth);
        firstClick = false;
    } else {
        flipCard(truth);
    }
    // Drawn last: by now the text is either not yet on the card or has alpha 0, so the old entry
    // is not seen changing into the new one.
    drawTruthOrDare(truth);
}

void TruthOrDareViewController::showFirstCard(bool truth) {
    const auto& pressed = pressedButton(truth);
    const double width = screenWidth();
    const double height = screenHeight();
    displayView = std::make_shared<ui::View>(pressed->frame());
    displayView->setBackgroundColor(pressed->backgroundColor());
    // Same corners and border as bigButton, so that the card starts out looking like the button it
    // covers.
    displayView->layer().setCornerRadius(10);
    displayView->layer().setBorderColor(platform::graphics::colors::white);
    displayView->layer().setBorderWidth(5);
    view()->addSubview(displayView);
    const bool tablet = VelkHelper::isIpad();
    const auto weak = std::weak_ptr(self());
    ui::animate(
        step,
        [this, height] {
            // The list type is spelled out because labels and buttons share only a base class,
            // which a plain braced list could not deduce.
            for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
                     orLabel, truthButton, dareButton, displayTextView}) {
                part->setAlpha(0);
            }
            const Rect card = displayView->frame();
            // Both buttons are 0.2 of the height, so the top lands at 0.1 of it whichever was
            // pressed: at 800, 160 - 80 = 80, and the card grows to 480.
            displayView->setFrame({card.minX(), card.height() - 0.1 * height, card.width(), 0.6 * height});
        },
        [weak, width, tablet](bool) {
            // The screen may have been closed during the animation; the weak pointer lets it go
            // and the sequence stops here.
            const auto screen = weak.lock();
            if (!screen) {
                return;
            }
            const Rect card = screen->displayView->frame();
            screen->displayTextView->setFrame({0.1 * card.width(), 0, 0.8 * card.width(), card.height()});
            screen->displayTextView->setFont(Font::named("Arial", tablet ? 35 : 25));
            screen->displayView->addSubview(screen->displayTextView);
            const double side = (tablet ? 0.25 : 0.3) * width;
            ui::animate(
                step,
                [screen, card, side] {
                    // A tenth of the card's height below its bottom edge: for a card at 80 that is
                    // 480 high, y = 80 + 528 = 608.
                    const double y = card.minY() + 1.1 * card.height();
                    screen->dareButton->setFrame({card.minX() + card.width() - side, y, side, side});
                    screen->truthButton->setFrame({card.minX(), y, side, side});
                    screen->dareButton->layer().setCornerRadius(side / 2);
                    screen->truthButton->layer().setCornerRadius(side / 2);
                },
                [weak, tablet](bool) {
                    const auto later = weak.lock();
                    if (!later) {
                        return;
                    }
                    ui::animate(step, [later, tablet] {
                        for (const auto& button : {later->truthButton, later->dareButton}) {
                            button->setAlpha(1);
                            button->titleLabel()->setFont(Font::named("Arial", tablet ? 25 : 15));
                        }
                        later->displayTextView->setAlpha(1);
                    });
                });
        });
}

void TruthOrDareViewController::flipCard(bool truth) {
    displayTextView->setAlpha(0);
    // Copied now for the completion, which colours the card only after the turn.
    const auto colour = pressedButton(truth)->backgroundColor();
    ui::transition(*displayView, flip, ui::ViewTransitionKind::FlipFromRight, {}, {},
                   [weak = std::weak_ptr(self()), colour](bool) {
                       if (const auto screen = weak.lock()) {
                           ui::animate(flip, [screen, colour] {
                               screen->displayView->setBackgroundColor(colour);
                               screen->displayTextView->setAlpha(1);
                           });
                       }
                   });
}

void TruthOrDareViewController::drawTruthOrDare(bool truth) {
    auto& pool = truth ? truths : dares;
    // An empty pool has already tried its refill, so the fixed text means that there is nothing of
    // this kind to draw.
    displayTextView->setText(pool.draw().value_or(truth ? noTruthsText : noDaresText));
}

} // namespace harrowmere
