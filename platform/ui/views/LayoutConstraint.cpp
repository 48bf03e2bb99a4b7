/*
 * Turns constraints into frames by placing views one after another, with no system of equations
 * solved. For each item, the constraints that name it first are reduced to target values per axis,
 * and these are resolved into a start and a length for its new frame. Related views are read as
 * they stand at that moment, so the order of the constraints matters. Changing a constant moves
 * nothing by itself; it only asks the owner for a new layout.
 */
#include "platform/ui/views/LayoutConstraint.h"

#include "platform/ui/views/View.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace platform::ui {

namespace {

double attributeOf(const graphics::Rect& box, LayoutAttribute attribute) {
    switch (attribute) {
    case LayoutAttribute::Left:
        return box.minX();
    case LayoutAttribute::Right:
        return box.maxX();
    case LayoutAttribute::Top:
        return box.minY();
    case LayoutAttribute::Bottom:
        return box.maxY();
    case LayoutAttribute::Width:
        return box.width();
    case LayoutAttribute::Height:
        return box.height();
    case LayoutAttribute::CenterX:
        return box.midX();
    case LayoutAttribute::CenterY:
        return box.midY();
    }
    return 0;
}

// What an item's constraints fix along one axis; the last constraint of a kind wins.
struct AxisTargets {
    // Leading and trailing are left and right on the horizontal axis, top and bottom on the
    // vertical one. They hold positions, not insets, so a length is trailing minus leading.
    std::optional<double> leading;
    std::optional<double> trailing;
    std::optional<double> centre;
    std::optional<double> size;

    // The new start and length, from the current ones where nothing is fixed.
    std::pair<double, double> resolve(double start, double length) const {
        // A fixed size outranks the span between two edges: with leading 10, trailing 110 and size
        // 50 the result starts at 10 and is 50 long, and trailing has no effect.
        if (size) {
            length = *size;
        } else if (leading && trailing) {
            length = *trailing - *leading;
        }
        // The length has to be settled first, because trailing and centre count back from it: with
        // length 80, trailing 200 starts at 120 and centre 200 at 160. When several are fixed,
        // leading goes before trailing and trailing before centre.
        if (leading) {
            start = *leading;
        } else if (trailing) {
            start = *trailing - length;
        } else if (centre) {
            start = *centre - length / 2;
        }
        return {start, length};
    }
};

struct ItemTargets {
    std::shared_ptr<View> item;
    AxisTargets horizontal;
    AxisTargets vertical;
};

// Each call overwrites the earlier value for the same attribute, so constraints must be passed in
// list order for the last one to win.
void fix(ItemTargets& targets, LayoutAttribute attribute, double value) {
    switch (attribute) {
    case LayoutAttribute::Left:
        targets.horizontal.leading = value;
        break;
    case LayoutAttribute::Right:
        targets.horizontal.trailing = value;
        break;
    case LayoutAttribute::Width:
        targets.horizontal.size = value;
        break;
    case LayoutAttribute::CenterX:
        targets.horizontal.centre = value;
        break;
    case LayoutAttribute::Top:
        targets.vertical.leading = value;
        break;
    case LayoutAttribute::Bottom:
        targets.vertical.trailing = value;
        break;
    case LayoutAttribute::Height:
        targets.vertical.size = value;
        break;
    case LayoutAttribute::CenterY:
        targets.vertical.centre = value;
        break;
    }
}

} // namespace

void applyConstraints(const View& owner, const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    // Items are placed in the order they first appear, each from the frames placed before it,
    // so a view may hang off a sibling placed earlier.
    std::vector<std::shared_ptr<View>> items;
    for (const auto& constraint : constraints) {
        // A constraint whose first view is gone yields null and is passed over. The views
        // collected are held strongly, so none can vanish while the frames of others are being
        // set.
        const auto item = constraint->firstItem();
        // The owner's own frame belongs to its superview's layout.
        if (item && item.get() != &owner && std::find(items.begin(), items.end(), item) == items.end()) {
            items.push_back(item);
        }
    }
    for (const auto& item : items) {
        ItemTargets targets{item, {}, {}};
        for (const auto& constraint : constraints) {
            if (constraint->firstItem() == item) {
                // All targets of an item are worked out before its frame is set, so a constraint
                // between two attributes of one view reads the frame it had before this pass.
                fix(targets, constraint->firstAttribute(), constraint->targetValue(owner));
            }
        }
        const graphics::Rect frame = item->frame();
        const auto [x, width] = targets.horizontal.resolve(frame.minX(), frame.width());
        const auto [y, height] = targets.vertical.resolve(frame.minY(), frame.height());
        item->setFrame({x, y, width, height});
    }
}

LayoutConstraint::LayoutConstraint(std::weak_ptr<View> firstItem, LayoutAttribute firstAttribute,
                                   std::weak_ptr<View> secondItem, LayoutAttribute secondAttribute,
                                   double multiplier, double constant)
    : firstItem_(std::move(firstItem)), firstAttribute_(firstAttribute), secondItem_(std::move(secondItem)),
      secondAttribute_(secondAttribute), multiplier_(multiplier), constant_(constant) {}

std::shared_ptr<LayoutConstraint> LayoutConstraint::fixed(const std::shared_ptr<View>& item,
                                                          LayoutAttribute attribute, double constant) {
    // With no second item the target is the constant alone; the repeated attribute and the
    // multiplier 0 play no part in it.
    return std::make_shared<LayoutConstraint>(item, attribute, std::weak_ptr<View>(), attribute, 0, constant);
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::relating(const std::shared_ptr<View>& firstItem,
                                                             LayoutAttribute firstAttribute,
                                                             const std::shared_ptr<View>& secondItem,
                                                             LayoutAttribute secondAttribute,
                                                             double multiplier, double constant) {
    return std::make_shared<LayoutConstraint>(firstItem, firstAttribute, secondItem, secondAttribute,
                                              multiplier, constant);
}

void LayoutConstraint::setConstant(double constant) {
    constant_ = constant;
    // Without a living owner the new constant is just stored, to be read whenever the target is
    // next computed.
    if (const auto owner = owner_.lock()) {
        owner->setNeedsLayout();
    }
}

double LayoutConstraint::targetValue(const View& owner) const {
    const auto second = secondItem();
    // This also covers a second view that has since been destroyed, as it is only held weakly.
    if (!second) {
        return constant_;
    }
    // The owner counts with its bounds because its subviews' frames lie in those coordinates. For
    // an owner 300 wide at x 20 in its superview, with bounds starting at 0, Right is 300 and not
    // 320; multiplier 1 and constant -16 then give 284.
    const graphics::Rect box = second.get() == &owner ? owner.bounds() : second->frame();
    return attributeOf(box, secondAttribute_) * multiplier_ + constant_;
}

} // namespace platform::ui
