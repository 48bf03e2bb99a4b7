/*
 * Builds a card with two answers and runs its flip between the questions and invented vote counts.
 * A tap starts animateFlip, which fades the labels out, turns the container and then calls
 * showVotes or hideVotes, depending on isFlipped. showVotes writes random results, moves the
 * labels and widens the bands; hideVotes draws the bands back and asks the delegate to reset the
 * view. The share passes between these steps as label text: fillVoteLabels writes it and slideOut
 * reads it back through votePercentage, so the labels must be filled before the bands move. The
 * callbacks hold the card weakly, because it may disappear during an animation.
 */
#include "games/VelkWouldYouRatherContentView.h"

#include "foundation/UI.h"
#include "games/CardText.h"
#include "games/LayoutLoading.h"
#include "games/ProportionalView.h"
#include "platform/core/Numbers.h"
#include "platform/core/Random.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/events/TapGestureRecognizer.h"

#include <string>

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::Color;
using Attribute = ui::LayoutAttribute;
using Constraint = ui::LayoutConstraint;

namespace {

constexpr double labelFade = 0.2;
constexpr double flipDuration = 0.5;
constexpr double slide = 0.35;
// Written by fillVoteLabels and searched for by votePercentage; both have to use the same text or
// the share can't be read back.
constexpr const char* votesSeparator = "%\n";

std::shared_ptr<ui::Label> cardLabel(double size) {
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(platform::graphics::colors::white);
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    // Zero means no limit on the number of lines.
    label->setNumberOfLines(0);
    label->setFont(platform::graphics::Font::boldSystemFont(size));
    showAuthorTextOnCard(*label);
    return label;
}

// The parts of a half that the factory passes on to the card. The three constraints are the ones
// whose constants change when votes are shown.
struct Half {
    std::shared_ptr<ui::View> area;
    std::shared_ptr<ui::Label> question;
    std::shared_ptr<ui::Label> votes;
    std::shared_ptr<Constraint> slideOutWidth;
    std::shared_ptr<Constraint> questionPosition;
    std::shared_ptr<Constraint> votesPosition;
};

// One answer's half of the card: its colour, a darker band that slides out from the left as
// wide as the answer's losing share, the question and the votes, both centred until they move.
Half makeHalf(const Color& colour) {
    // The constraints start out null because they refer to views that first have to be in the
    // half.
    Half half{std::make_shared<ui::View>(), cardLabel(22), cardLabel(18), nullptr, nullptr, nullptr};
    half.area->setBackgroundColor(colour);
    half.area->setClipsToBounds(true);
    auto band = std::make_shared<ui::View>();
    band->setBackgroundColor(platform::graphics::colors::black.withAlpha(0.25));
    // Added before the labels so that the band darkens the background and not the text.
    half.area->addSubview(band);
    half.area->addSubview(half.question);
    half.area->addSubview(half.votes);
    // A width of 0 keeps the band out of sight until slideOut adds to it.
    half.slideOutWidth = Constraint::fixed(band, Attribute::Width, 0);
    half.questionPosition =
        Constraint::relating(half.question, Attribute::CenterY, half.area, Attribute::CenterY);
    half.votesPosition = Constraint::relating(half.votes, Attribute::CenterY, half.area, Attribute::CenterY);
    // The heights of 0.45 and 0.3 of the half matter to showVotes, whose offsets are chosen to
    // part a question and a votes label of these sizes.
    for (const auto& constraint :
         {Constraint::relating(band, Attribute::Left, half.area, Attribute::Left),
          Constraint::relating(band, Attribute::Top, half.area, Attribute::Top),
          Constraint::relating(band, Attribute::Bottom, half.area, Attribute::Bottom), half.slideOutWidth,
          Constraint::relating(half.question, Attribute::Left, half.area, Attribute::Left, 1, 16),
          Constraint::relating(half.question, Attribute::Right, half.area, Attribute::Right, 1, -16),
          Constraint::relating(half.question, Attribute::Height, half.area, Attribute::Height, 0.45),
          half.questionPosition,
          Constraint::relating(half.votes, Attribute::Left, half.area, Attribute::Left, 1, 16),
          Constraint::relating(half.votes, Attribute::Right, half.area, Attribute::Right, 1, -16),
          Constraint::relating(half.votes, Attribute::Height, half.area, Attribute::Height, 0.3),
          half.votesPosition}) {
        half.area->addConstraint(constraint);
    }
    return half;
}

} // namespace

void VelkWouldYouRatherContentView::registerLayout(ui::LayoutRegistry& layouts) {
    layouts.registerNib(nibName, [](const std::shared_ptr<platform::Object>&) {
        auto card = std::make_shared<VelkWouldYouRatherContentView>();
        auto face = std::make_shared<ProportionalView>();
        face->layer().setBorderWidth(3);
        face->setClipsToBounds(true);
        const Half top = makeHalf({0.78, 0.22, 0.27, 1});
        const Half bottom = makeHalf({0.16, 0.42, 0.72, 1});
        // The two answers share the face equally, one above the other.
        face->place(top.area, {0, 0, 1, 0.5});
        face->place(bottom.area, {0, 0.5, 1, 0.5});
        auto button = std::make_shared<ui::Button>();
        button->setTitle("Skip", ui::controlState::Normal);
        button->setTitleColor(platform::graphics::colors::white, ui::controlState::Normal);
        button->layer().setBorderWidth(2);
        button->layer().setCornerRadius(8);
        button->addTarget(card, &VelkWouldYouRatherContentView::skipOrNextTapped,
                          ui::controlEvent::TouchUpInside);
        card->place(face, {0.06, 0.04, 0.88, 0.78});
        card->place(button, {0.25, 0.86, 0.5, 0.09});
        // These two hooks add colour and shadow to the views, and the first also installs the tap
        // that flips the card.
        card->setContainerView(face);
        card->setSkipNextButton(button);
        card->topQuestionLabel = top.question;
        card->bottomQuestionLabel = bottom.question;
        card->topVotesLabel = top.votes;
        card->bottomVotesLabel = bottom.votes;
        card->topSlideOutViewWidthConstraint = top.slideOutWidth;
        card->bottomSlideOutViewWidthConstraint = bottom.slideOutWidth;
        card->topQuestionLabelVerticalPositionConstraint = top.questionPosition;
        card->bottomQuestionLabelVerticalPositionConstraint = bottom.questionPosition;
        card->topVotesLabelVerticalPositionConstraint = top.votesPosition;
        card->bottomVotesLabelVerticalPositionConstraint = bottom.votesPosition;
        return std::vector<std::shared_ptr<platform::Object>>{card};
    });
}

std::shared_ptr<VelkWouldYouRatherContentView> VelkWouldYouRatherContentView::self() {
    return platform::sharedFrom(*this);
}

void VelkWouldYouRatherContentView::setContainerView(const std::shared_ptr<ui::View>& view) {
    containerView = view;
    view->layer().setBorderColor(platform::graphics::colors::white);
    UI::addShadow(*view);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The card holds the recognizer and the recognizer holds this action, so a strong reference to
    // the card here would keep it alive forever.
    tap->addAction([weak = std::weak_ptr(self())](ui::GestureRecognizer&) {
        if (const auto card = weak.lock()) {
            card->animateFlip();
        }
    });
    // Attached to the card itself and not to the container, so the space around the face takes
    // flips too.
    addGestureRecognizer(tap);
}

void VelkWouldYouRatherContentView::setSkipNextButton(const std::shared_ptr<ui::Button>& button) {
    skipNextButton = button;
    button->layer().setBorderColor(platform::graphics::colors::white);
    UI::addShadow(*button);
}

std::array<std::shared_ptr<ui::Label>, 4> VelkWouldYouRatherContentView::labels() const {
    return {connected(bottomVotesLabel, "bottomVotesLabel"),
            connected(bottomQuestionLabel, "bottomQuestionLabel"), connected(topVotesLabel, "topVotesLabel"),
            connected(topQuestionLabel, "topQuestionLabel")};
}

void VelkWouldYouRatherContentView::fadeLabels(double alpha, std::function<void()> then) {
    // The labels are fetched once and held by the animation, so they stay alive while it runs.
    const auto faded = labels();
    ui::animate(
        labelFade,
        [faded, alpha] {
            for (const auto& label : faded) {
                label->setAlpha(alpha);
            }
        },
        [then = std::move(then)](bool) {
            // The follow-up may be empty, and it runs whether or not the animation reports that it
            // finished.
            if (then) {
                then();
            }
        });
}

void VelkWouldYouRatherContentView::animateFlip() {
    // Taps during a flip are dropped; otherwise two overlapping flips could both read the same
    // isFlipped and count the votes' offsets twice.
    if (flipping_) {
        return;
    }
    flipping_ = true;
    const auto weak = std::weak_ptr(self());
    // The turn starts only after the labels have faded to 0, so no text is seen turning with the
    // card.
    fadeLabels(0, [weak] {
        const auto card = weak.lock();
        if (!card) {
            return;
        }
        // The transition has no changes of its own; the content changes in its completion, when
        // the turn is over.
        ui::transition(*connected(card->containerView, "containerView"), flipDuration,
                       ui::ViewTransitionKind::FlipFromRight, {}, {}, [weak](bool) {
                           const auto flipped = weak.lock();
                           if (!flipped) {
                               return;
                           }
                           // isFlipped still describes the side before this turn: true means the
                           // votes were showing and must now go. It is toggled below, after the
                           // choice.
                           if (flipped->isFlipped) {
                               flipped->hideVotes();
                           } else {
                               flipped->showVotes();
                           }
                           flipped->isFlipped = !flipped->isFlipped;
                           // Cleared as soon as the fades and slides have been started, without
                           // waiting for them to end.
                           flipped->flipping_ = false;
                       });
    });
}

void VelkWouldYouRatherContentView::skipOrNextTapped() {
    if (const auto listener = delegate.lock()) {
        // The delegate receives the continuation and decides when to run it; the reset is
        // requested only then. Without a delegate the button does nothing.
        listener->wouldLikeToPresentInterstitial([weak = std::weak_ptr(self())] {
            if (const auto card = weak.lock()) {
                if (const auto owner = card->delegate.lock()) {
                    owner->wantsToResetView();
                }
            }
        });
    }
}

void VelkWouldYouRatherContentView::showVotes() {
    // Has to come first, since slideOut below takes the shares from the label texts.
    fillVoteLabels();
    connected(skipNextButton, "skipNextButton")->setTitle("Next", ui::controlState::Normal);
    fadeLabels(1, [weak = std::weak_ptr(self())] {
        if (const auto card = weak.lock()) {
            if (const auto listener = card->delegate.lock()) {
                // Nothing follows here, so the continuation is empty, unlike the one passed by the
                // button.
                listener->wouldLikeToPresentInterstitial({});
            }
        }
    });
    const auto top = connected(topVotesLabel, "topVotesLabel");
    const auto bottom = connected(bottomVotesLabel, "bottomVotesLabel");
    const auto topArea = top->superview();
    const auto bottomArea = bottom->superview();
    const double topHeight = topArea ? topArea->bounds().height() : 0;
    const double bottomHeight = bottomArea ? bottomArea->bounds().height() : 0;
    // Adds to the present constant instead of replacing it, so the offsets below are right only
    // for labels that start centred.
    const auto move = [](const std::weak_ptr<Constraint>& outlet, const char* name, double by) {
        const auto constraint = connected(outlet, name);
        constraint->setConstant(constraint->constant() + by);
    };
    // Brings the question's lower edge to the bottom of its half. With a half 200 high and the
    // label 90 high, it moves down 0.5 * 200 - 0.5 * 90 = 55.
    move(bottomQuestionLabelVerticalPositionConstraint, "bottomQuestionLabelVerticalPositionConstraint",
         0.5 * bottomHeight - 0.5 * connected(bottomQuestionLabel, "bottomQuestionLabel")->bounds().height());
    // Leaves a tenth of the half free above the top question: with the same sizes it moves up 0.4
    // * 200 - 0.5 * 90 = 35, from a top edge at 55 to one at 20.
    move(topQuestionLabelVerticalPositionConstraint, "topQuestionLabelVerticalPositionConstraint",
         -(0.4 * topHeight - 0.5 * connected(topQuestionLabel, "topQuestionLabel")->bounds().height()));
    slideOut(1);
    // The votes move opposite to their question, by 30 in a half 200 high: up in the bottom half,
    // down in the top one.
    move(bottomVotesLabelVerticalPositionConstraint, "bottomVotesLabelVerticalPositionConstraint",
         -0.15 * bottomHeight);
    move(topVotesLabelVerticalPositionConstraint, "topVotesLabelVerticalPositionConstraint",
         0.15 * topHeight);
    // The constants changed above become visible in this animated layout.
    layOutVoteAreas({});
}

void VelkWouldYouRatherContentView::hideVotes() {
    connected(skipNextButton, "skipNextButton")->setTitle("Skip", ui::controlState::Normal);
    // Subtracts what showVotes added. This returns the bands to 0 only while the vote texts and
    // the widths of the halves are unchanged.
    slideOut(-1);
    const auto weak = std::weak_ptr(self());
    // The steps run one after another: the bands slide back, the labels fade, and then the
    // delegate is asked for a reset.
    layOutVoteAreas([weak] {
        if (const auto card = weak.lock()) {
            card->fadeLabels(0, [weak] {
                if (const auto faded = weak.lock()) {
                    if (const auto listener = faded->delegate.lock()) {
                        listener->wantsToResetView();
                    }
                }
            });
        }
    });
}

void VelkWouldYouRatherContentView::slideOut(double direction) {
    for (const auto& [label, name, width, widthName] :
         {std::tuple{topVotesLabel, "topVotesLabel", topSlideOutViewWidthConstraint,
                     "topSlideOutViewWidthConstraint"},
          std::tuple{bottomVotesLabel, "bottomVotesLabel", bottomSlideOutViewWidthConstraint,
                     "bottomSlideOutViewWidthConstraint"}}) {
        const auto votes = connected(label, name);
        const auto area = votes->superview();
        const double areaWidth = area ? area->bounds().width() : 0;
        // A label without a readable percentage counts as 0, which makes the band as wide as the
        // whole half.
        const double share = votePercentage(*votes).value_or(0);
        const auto constraint = connected(width, widthName);
        // A direction of 1 opens the band and -1 closes it. In a half 300 wide, a share of 30
        // changes the width by 300 * 70 / 100 = 210.
        constraint->setConstant(constraint->constant() + direction * areaWidth * (100 - share) / 100);
    }
}

void VelkWouldYouRatherContentView::layOutVoteAreas(std::function<void()> then) {
    const auto top = connected(topVotesLabel, "topVotesLabel")->superview();
    const auto bottom = connected(bottomVotesLabel, "bottomVotesLabel")->superview();
    ui::animate(
        slide,
        [top, bottom] {
            // Only the two halves are laid out, so their bands and labels move while the rest of
            // the card stays put.
            for (const auto& area : {top, bottom}) {
                if (area) {
                    area->layoutIfNeeded();
                }
            }
        },
        [then = std::move(then)](bool) {
            if (then) {
                then();
            }
        });
}

void VelkWouldYouRatherContentView::fillVoteLabels() {
    auto& random = platform::Random::shared();
    int total = 0;
    int top = 0;
    // Draws again while the total is 0, which would otherwise be the divisor below.
    while (total == 0) {
        total = random.uniform(500);
        top = random.uniform(total);
    }
    // The cast drops the fraction, and the bottom share is taken as the rest to 100. With 150 of
    // 400 the top shows 37 for 37.5 and the bottom 63, with 250 votes.
    const int percent = static_cast<int>(static_cast<float>(top) / static_cast<float>(total) * 100.0F);
    connected(topVotesLabel, "topVotesLabel")
        ->setText(std::to_string(percent) + votesSeparator + std::to_string(top) + "K Votes");
    connected(bottomVotesLabel, "bottomVotesLabel")
        ->setText(std::to_string(100 - percent) + votesSeparator + std::to_string(total - top) + "K Votes");
}

std::optional<int> VelkWouldYouRatherContentView::votePercentage(const ui::Label& label) {
    const std::string& text = label.text();
    const auto separator = text.find(votesSeparator);
    // Takes the text before the separator, so "37%" followed by a line with the votes gives 37. If
    // there is no separator, the whole text has to be a number.
    const auto number = platform::wholeNumber(std::string_view(text).substr(0, separator));
    // The range is checked before the cast, so a number too large for an int gives no value
    // instead of a changed one.
    if (!number || *number < INT32_MIN || *number > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

} // namespace harrowmere
