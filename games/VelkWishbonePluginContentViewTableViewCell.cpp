/*
 * Builds a poll row from code and runs its voting. The registered factory creates the views,
 * stores them in the row's outlets and leaves the row in its unvoted state; fill then puts a list
 * item into it and either redraws the vote stored for that row index or clears the display. A tap
 * passes through viewTapped to displayVote, which invents shares when the row has no stored vote,
 * and the delegate hears of it once the animation ends. Votes are looked up by indexPathRow in the
 * delegate's map, or in the row's own map without a delegate, so both must be set before a vote is
 * drawn.
 */
#include "games/VelkWishbonePluginContentViewTableViewCell.h"

#include "foundation/ImageViewLoading.h"
#include "foundation/VelkAlertView.h"
#include "games/ConfiguredImageURL.h"
#include "games/LayoutLoading.h"
#include "platform/core/JsonAccess.h"
#include "platform/core/Random.h"
#include "platform/core/SharedFromThis.h"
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

constexpr Color winning = platform::graphics::colors::red;
constexpr Color losing = platform::graphics::colors::white;
constexpr double barWidth = 36;
constexpr double markSide = 70;

std::shared_ptr<ui::Label> rowLabel(double size, platform::graphics::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(platform::graphics::Font::systemFont(size));
    label->setTextAlignment(alignment);
    return label;
}

// One side's bar, its percentage above it and its mark, centred on that half of the tap area.
struct Side {
    std::shared_ptr<ui::View> bar = std::make_shared<ui::View>();
    std::shared_ptr<ui::Label> percentage = rowLabel(20, platform::graphics::TextAlignment::center);
    std::shared_ptr<ui::View> mark = std::make_shared<ui::View>();
    std::shared_ptr<Constraint> barHeight;
    std::shared_ptr<Constraint> markWidth;
};

// Without `sameSizeAs` the mark has its fixed size; with it, the mark's width is that mark's
// width changed by the constraint's constant, so that a constant of 0 shows it whole.
Side makeSide(const std::shared_ptr<ui::View>& area, double centre,
              const std::shared_ptr<ui::View>& sameSizeAs = nullptr) {
    Side side;
    side.percentage->setTextColor(platform::graphics::colors::white);
    side.percentage->setHidden(true);
    // Half the side as radius turns the 70 by 70 mark into a circle.
    side.mark->layer().setCornerRadius(markSide / 2);
    // The drawings lie over the tap area and take no touches themselves, so a tap on them still
    // counts as a tap on the area.
    side.mark->setUserInteractionEnabled(false);
    side.bar->setUserInteractionEnabled(false);
    side.percentage->setUserInteractionEnabled(false);
    // The order of adding is the drawing order: the bar lies over the mark and the percentage over
    // both. The cast gives the list's elements one common type.
    for (const auto& part : {side.mark, side.bar, std::static_pointer_cast<ui::View>(side.percentage)}) {
        area->addSubview(part);
    }
    // The bar starts with no height. This constraint is handed out in the Side so that
    // setBarHeights can change its constant later.
    side.barHeight = Constraint::fixed(side.bar, Attribute::Height, 0);
    side.markWidth = sameSizeAs
                         ? Constraint::relating(side.mark, Attribute::Width, sameSizeAs, Attribute::Width)
                         : Constraint::fixed(side.mark, Attribute::Width, markSide);
    // The horizontal centre is a fraction of the area's width: in an area 320 wide, 0.25 gives 80
    // and 0.75 gives 240. The percentage hangs 4 above the bar's top edge, so it rises with the
    // bar without being moved itself.
    for (const auto& constraint :
         {Constraint::relating(side.bar, Attribute::CenterX, area, Attribute::Width, centre),
          Constraint::fixed(side.bar, Attribute::Width, barWidth),
          Constraint::relating(side.bar, Attribute::Bottom, area, Attribute::Bottom), side.barHeight,
          Constraint::relating(side.percentage, Attribute::CenterX, area, Attribute::Width, centre),
          Constraint::fixed(side.percentage, Attribute::Width, 80),
          Constraint::fixed(side.percentage, Attribute::Height, 26),
          Constraint::relating(side.percentage, Attribute::Bottom, side.bar, Attribute::Top, 1, -4),
          Constraint::relating(side.mark, Attribute::CenterX, area, Attribute::Width, centre),
          Constraint::relating(side.mark, Attribute::Top, area, Attribute::Height, 0.15), side.markWidth,
          Constraint::fixed(side.mark, Attribute::Height, markSide)}) {
        area->addConstraint(constraint);
    }
    return side;
}

} // namespace

void VelkWishbonePluginContentViewTableViewCell::registerLayout(ui::LayoutRegistry& layouts) {
    layouts.registerNib(nibName, [](const std::shared_ptr<platform::Object>&) {
        auto row = std::make_shared<VelkWishbonePluginContentViewTableViewCell>(
            ui::TableViewCellStyle::Default, nibName);
        row->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        // The content view holds the layout; the row keeps a weak reference so that layoutSubviews
        // can resize it.
        auto layout = std::make_shared<ProportionalView>();
        row->contentView()->addSubview(layout);
        row->layout_ = layout;

        auto title = rowLabel(19, platform::graphics::TextAlignment::center);
        title->setNumberOfLines(2);
        auto left = std::make_shared<ui::ImageView>();
        auto right = std::make_shared<ui::ImageView>();
        for (const auto& picture : {left, right}) {
            // An aspect fill can be larger than its view, so clipping is needed to keep one
            // picture from spilling over the other.
            picture->setContentMode(ui::ContentMode::scaleAspectFill);
            picture->setClipsToBounds(true);
            picture->setBackgroundColor(platform::graphics::colors::lightGray);
        }
        // The area has the same top and height as the two pictures and spans both. It is placed
        // after them, so its dark tint and the bars appear on top.
        auto tapArea = std::make_shared<ui::View>();
        auto tracker = rowLabel(14, platform::graphics::TextAlignment::center);
        tracker->layer().setBorderWidth(1);
        auto votes = rowLabel(14, platform::graphics::TextAlignment::left);
        // This label never gets a text here; its border alone draws the dividing line.
        auto line = rowLabel(1, platform::graphics::TextAlignment::left);
        line->layer().setBorderWidth(1);
        auto settings = std::make_shared<ui::Button>(ui::ButtonType::System);
        settings->setTitle("...", ui::controlState::Normal);
        settings->addTarget(row, &VelkWishbonePluginContentViewTableViewCell::settingsTapped,
                            ui::controlEvent::TouchUpInside);

        layout->place(title, {0.04, 0.01, 0.92, 0.11});
        layout->place(left, {0, 0.13, 0.5, 0.66});
        layout->place(right, {0.5, 0.13, 0.5, 0.66});
        layout->place(tapArea, {0, 0.13, 1, 0.66});
        layout->place(tracker, {0.04, 0.83, 0.24, 0.07});
        layout->place(votes, {0.32, 0.83, 0.44, 0.07});
        layout->place(settings, {0.8, 0.82, 0.16, 0.09});
        layout->place(line, {0, 0.97, 1, 0.004});

        // The left side must exist first, because the right mark takes its width from the left
        // mark.
        const Side leftSide = makeSide(tapArea, 0.25);
        const Side rightSide = makeSide(tapArea, 0.75, leftSide.mark);
        row->imageView1 = left;
        row->imageView2 = right;
        row->titleLabel = title;
        row->leftPercentageLabel = leftSide.percentage;
        row->rightPercentageLabel = rightSide.percentage;
        row->leftBarHeightConstraint = leftSide.barHeight;
        row->rightBarHeightConstraint = rightSide.barHeight;
        row->rightCircleWidthConstraint = rightSide.markWidth;
        row->leftBarView = leftSide.bar;
        row->rightBarView = rightSide.bar;
        row->rightCircleView = rightSide.mark;
        row->leftCircleView = leftSide.mark;
        // These hooks store their outlets as well as style them. clearVoteDisplay has to come
        // last, since it reaches for the tap area, the bar constraints, the percentages and the
        // right mark through those outlets.
        row->setBorderedLabel(tracker, true);
        row->setBorderedLabel(line, false);
        row->setTapDrawingView(tapArea);
        row->setNumberVotesLabel(votes);
        row->clearVoteDisplay();
        return std::vector<std::shared_ptr<platform::Object>>{row};
    });
}

std::shared_ptr<VelkWishbonePluginContentViewTableViewCell>
VelkWishbonePluginContentViewTableViewCell::self() {
    // The row must already be owned by a shared_ptr, which the factory ensures with make_shared; a
    // call from a constructor would come too early.
    return platform::sharedFrom(*this);
}

void VelkWishbonePluginContentViewTableViewCell::layoutSubviews() {
    // The base class goes first so that the content view's bounds are up to date when the layout
    // copies them.
    TableViewCell::layoutSubviews();
    if (const auto layout = layout_.lock()) {
        layout->setFrame(contentView()->bounds());
        // Forces the tap area to its new frame now, because setBarHeights below reads that frame's
        // height.
        layout->layoutIfNeeded();
    }
    // A row filled before the table gave it its size measured its bars on the wrong height.
    if (shownVote_) {
        setBarHeights(*shownVote_);
    }
}

void VelkWishbonePluginContentViewTableViewCell::setBarHeights(const VelkWishbonePluginVote& vote) {
    // The height is a double, so the whole calculation is done in floating point and the integer
    // shares are not truncated. With an area 200 high, a share of 70 gives 200 * 0.5 * 70 / 100 =
    // 70, and a share of 100 gives 100, half the area.
    const double height = connected(tapDrawingView, "tapDrawingView")->frame().height();
    connected(leftBarHeightConstraint, "leftBarHeightConstraint")
        ->setConstant(height * 0.5 * vote.leftDivisor / 100);
    connected(rightBarHeightConstraint, "rightBarHeightConstraint")
        ->setConstant(height * 0.5 * vote.rightDivisor / 100);
}

// The flag picks the outlet: true stores the position label, false the dividing line. The border's
// width is set by the factory; this adds its colour.
void VelkWishbonePluginContentViewTableViewCell::setBorderedLabel(const std::shared_ptr<ui::Label>& label,
                                                                  bool trackerLabel) {
    (trackerLabel ? numberTrackerLabel : borderLine) = label;
    label->layer().setBorderColor(platform::graphics::colors::lightGray);
}

void VelkWishbonePluginContentViewTableViewCell::setTapDrawingView(const std::shared_ptr<ui::View>& view) {
    tapDrawingView = view;
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The recognizer reports to the row, not to the area, so self() must work by the time this
    // hook is called.
    tap->addTarget(self(), &VelkWishbonePluginContentViewTableViewCell::viewTapped);
    view->addGestureRecognizer(tap);
}

void VelkWishbonePluginContentViewTableViewCell::setNumberVotesLabel(
    const std::shared_ptr<ui::Label>& label) {
    numberVotesLabel = label;
    // A label that already has a text keeps it. The factory calls this once with a new label, and
    // fill does not touch the count, so the number belongs to the row object rather than to the
    // item it shows.
    if (!label->text().empty()) {
        return;
    }
    auto& random = platform::Random::shared();
    const int thousands = random.uniform(99) + 1;
    // Adding 100 keeps the group after the comma at three digits without zero padding: 7 and 342
    // become "7,342 votes".
    const int units = random.uniform(899) + 100;
    label->setText(std::to_string(thousands) + "," + std::to_string(units) + " votes");
}

void VelkWishbonePluginContentViewTableViewCell::fill(const platform::Json& item, int row, int count) {
    for (const auto& [key, outlet, name] : {std::tuple{"imageURL1", imageView1, "imageView1"},
                                            std::tuple{"imageURL2", imageView2, "imageView2"}}) {
        const auto address = platform::jsonText(item, key);
        // An item without this key's address, or an address that yields no URL, leaves the image
        // view untouched.
        if (const auto url = address ? configuredImageURL(*address) : std::nullopt) {
            velk_setImageAsync(connected(outlet, name), *url);
        }
    }
    // Must precede displayVote, which finds the vote by this index.
    indexPathRow = row;
    const auto list = delegate.lock();
    // Both branches are maps of the same type, so this looks into the real map without copying it;
    // the locked list keeps the delegate's map alive meanwhile.
    if ((list ? list->votesByRow() : unlistedVotes_).contains(row)) {
        // The vote exists already, so no side has to be given. In the other case the display is
        // cleared because the row may still show the vote of an earlier item.
        displayVote(std::nullopt);
    } else {
        clearVoteDisplay();
    }
    // Rows count from 0 and the text from 1: row 0 of 12 reads "1 of 12".
    connected(numberTrackerLabel, "numberTrackerLabel")
        ->setText(std::to_string(row + 1) + " of " + std::to_string(count));
    if (const auto question = platform::jsonText(item, "question")) {
        connected(titleLabel, "titleLabel")->setText(*question);
    }
}

void VelkWishbonePluginContentViewTableViewCell::displayVote(std::optional<bool> selectedLeft) {
    const auto area = connected(tapDrawingView, "tapDrawingView");
    area->setBackgroundColor(platform::graphics::colors::black.withAlpha(0.6));
    // The draw matters only for a row without a vote: 37 becomes 37 on the left and 63 on the
    // right, so the two shares add up to 100.
    const auto draw = static_cast<std::uint32_t>(platform::Random::shared().uniform(100));
    const auto list = delegate.lock();
    auto& votes = list ? list->votesByRow() : unlistedVotes_;
    const auto known = votes.find(indexPathRow);
    // A stored vote wins over the argument, so a second tap, even on the other side, redraws the
    // first choice with the same shares. The result is a copy of the map's entry.
    const VelkWishbonePluginVote vote =
        known != votes.end() ? known->second
                             : votes
                                   .emplace(indexPathRow, VelkWishbonePluginVote{draw, 100 - draw,
                                                                                 selectedLeft.value_or(true)})
                                   .first->second;
    // A tie goes to the right: at 50 to 50 the right bar gets the winning colour.
    const bool rightWins = vote.rightDivisor >= vote.leftDivisor;
    connected(rightBarView, "rightBarView")->setBackgroundColor(rightWins ? winning : losing);
    connected(leftBarView, "leftBarView")->setBackgroundColor(rightWins ? losing : winning);
    const auto right = connected(rightCircleView, "rightCircleView");
    const auto left = connected(leftCircleView, "leftCircleView");
    right->setBackgroundColor(rightWins ? winning.withAlpha(0.4) : losing.withAlpha(0.5));
    left->setBackgroundColor(rightWins ? losing.withAlpha(0.5) : winning.withAlpha(0.4));
    // The mark shows which side the user chose, while its colour shows whether that side won.
    right->setHidden(vote.selectedLeft);
    left->setHidden(!vote.selectedLeft);
    for (const auto& [outlet, name, share] :
         {std::tuple{leftPercentageLabel, "leftPercentageLabel", vote.leftDivisor},
          std::tuple{rightPercentageLabel, "rightPercentageLabel", vote.rightDivisor}}) {
        const auto label = connected(outlet, name);
        label->setText(std::to_string(share) + "%");
        label->setHidden(false);
    }
    setBarHeights(vote);
    // Remembered so that layoutSubviews can measure the bars again when the row's size changes.
    shownVote_ = vote;
    // Gives the right mark the left one's full width of 70. After a tap this change is animated by
    // viewTapped.
    connected(rightCircleWidthConstraint, "rigthCircleWidthConstraint")->setConstant(0);
}

void VelkWishbonePluginContentViewTableViewCell::clearVoteDisplay() {
    // Without this reset, the next layoutSubviews would bring the old bars back.
    shownVote_.reset();
    connected(tapDrawingView, "tapDrawingView")->setBackgroundColor(platform::graphics::colors::clear);
    connected(leftBarHeightConstraint, "leftBarHeightConstraint")->setConstant(0);
    connected(rightBarHeightConstraint, "rightBarHeightConstraint")->setConstant(0);
    connected(leftPercentageLabel, "leftPercentageLabel")->setHidden(true);
    connected(rightPercentageLabel, "rightPercentageLabel")->setHidden(true);
    connected(rightCircleView, "rightCircleView")->setHidden(true);
    // Takes more than the mark's whole width of 70 away, so that the next vote widens it from
    // nothing.
    connected(rightCircleWidthConstraint, "rigthCircleWidthConstraint")->setConstant(-100);
}

void VelkWishbonePluginContentViewTableViewCell::viewTapped(ui::TapGestureRecognizer& recognizer) {
    const auto area = connected(tapDrawingView, "tapDrawingView");
    const auto location = recognizer.locationIn(this);
    // The tap is given in the row's coordinates, while the area's frame is in its superview's, so
    // the frame is converted before the two are compared.
    const auto areaFrame =
        area->superview() ? area->superview()->convertRectTo(area->frame(), this) : area->frame();
    if (!areaFrame.contains(location)) {
        return;
    }
    // The distance from the area's left edge decides the side. In an area 320 wide, 159 votes
    // left, and exactly 160 votes right because the comparison is strict.
    displayVote(location.x - areaFrame.minX() < area->frame().width() / 2 ? true : false);
    // displayVote has only changed constraint constants; laying out inside the animation is what
    // makes the bars and the mark grow visibly. The completion holds the row weakly, as the row
    // may be gone by then, and ignores whether the animation finished.
    ui::animateWithSpring(
        0.4, 0, 0.5, 0, {.curve = ui::AnimationCurve::Linear}, [this] { layoutIfNeeded(); },
        [weak = std::weak_ptr(self())](bool) {
            if (const auto row = weak.lock()) {
                if (const auto list = row->delegate.lock()) {
                    list->tableViewCellWillScrollTableView(*row);
                }
            }
        });
}

void VelkWishbonePluginContentViewTableViewCell::settingsTapped() {
    const auto weak = std::weak_ptr(self());
    // Nothing is sent anywhere: each choice only hides the row on this screen, and says so.
    const auto hide = [weak](std::string message) {
        return [weak, message = std::move(message)] {
            VelkAlertView::make("Post hidden", message)->show();
            if (const auto row = weak.lock()) {
                if (const auto list = row->delegate.lock()) {
                    list->tableViewCellNeedsDeletion(*row);
                }
            }
        };
    };
    // Cancel carries an empty function, so choosing it has no action to run.
    VelkAlertView::make("Please select an option", "",
                        VelkAlertView::Actions{
                            {hide(hiddenReplies::flag), "Flag Post"},
                            {hide(hiddenReplies::block), "Block User"},
                            {hide(hiddenReplies::remove), "Remove Post"},
                            {{}, "Cancel"},
                        })
        ->show();
}

} // namespace harrowmere
