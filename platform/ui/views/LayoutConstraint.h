#pragma once

#include "platform/core/Object.h"

#include <memory>
#include <vector>

namespace platform::ui {

class View;

enum class LayoutAttribute { Left, Right, Top, Bottom, Width, Height, CenterX, CenterY };

// One linear relation between two views' attributes: first = second × multiplier + constant.
// A constraint is added to a view (the owner) that is one of its items or their common
// superview; the owner's layout pass places the constrained items in the order they first
// appear, each from the frames placed before it, before its own layoutSubviews. Positions are in the owner's
// coordinates: the owner's own attributes are read from its bounds, a subview's from its frame. Without a
// second item the attribute is the constant alone.
//
// Per axis an item keeps what its constraints do not fix: an edge or centre moves the view and
// keeps its size, a size keeps its left (top) edge, and an edge with the opposite edge or a
// size fixes both. Changing the constant lays the owner out again, so a constant changed and
// then laid out inside an animation block animates.
class LayoutConstraint : public platform::Object, public std::enable_shared_from_this<LayoutConstraint> {
public:
    LayoutConstraint(std::weak_ptr<View> firstItem, LayoutAttribute firstAttribute,
                     std::weak_ptr<View> secondItem, LayoutAttribute secondAttribute, double multiplier,
                     double constant);
    // A size or position that depends on no other view.
    static std::shared_ptr<LayoutConstraint> fixed(const std::shared_ptr<View>& item,
                                                   LayoutAttribute attribute, double constant);
    static std::shared_ptr<LayoutConstraint> relating(const std::shared_ptr<View>& firstItem,
                                                      LayoutAttribute firstAttribute,
                                                      const std::shared_ptr<View>& secondItem,
                                                      LayoutAttribute secondAttribute, double multiplier = 1,
                                                      double constant = 0);

    std::shared_ptr<View> firstItem() const { return firstItem_.lock(); }
    std::shared_ptr<View> secondItem() const { return secondItem_.lock(); }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    void setConstant(double constant);

    // The value the relation gives the first item's attribute, in `owner`'s coordinates.
    double targetValue(const View& owner) const;

private:
    friend class View;
    std::weak_ptr<View> firstItem_;
    LayoutAttribute firstAttribute_;
    std::weak_ptr<View> secondItem_;
    LayoutAttribute secondAttribute_;
    double multiplier_;
    double constant_;
    std::weak_ptr<View> owner_;
};

// Places the first items of `constraints`, all held by `owner`, as the header above describes.
void applyConstraints(const View& owner, const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

} // namespace platform::ui
