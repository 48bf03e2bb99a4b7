/*
 * Finds views in a window's tree by what they show or how they are named, and works out whether a
 * touch would land on them. A search flattens the tree, walks it from the top of the drawing order
 * down, and passes each match through the visibility test, the clipping to its ancestors and a hit
 * test at the centre of what is left. Web views join the same path with the rectangles that their
 * page reports for the text. Nothing is kept here between calls, so each answer describes the tree
 * as it was when asked.
 */
#include "app/program/ViewInspection.h"

#include "builder/elements/ElementViewProperties.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/BarButtonItemView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TabBar.h"
#include "platform/ui/views/TabBarItem.h"
#include "platform/ui/views/TextField.h"
#include "platform/ui/views/TextView.h"
#include "platform/web/WebView.h"

#include <algorithm>
#include <iterator>

namespace harrowmere::program {

using platform::ui::View;

namespace {

// Each view goes in before its subviews, and a sibling's whole subtree before the next sibling.
// With A holding B and C, and B holding D, the result is A 0, B 1, D 2, C 1, which is also the
// order from bottom to top.
void collect(const std::shared_ptr<View>& view, int depth, std::vector<TreeEntry>& into) {
    into.push_back({view, depth});
    for (const auto& subview : view->subviews()) {
        collect(subview, depth + 1, into);
    }
}

// A tab's button shows its item's title; the button class is the bar's own.
std::optional<std::string> tabTitle(const View& view) {
    // A view whose superview is no tab bar, or for which the bar has no item, gives nothing.
    const auto bar = std::dynamic_pointer_cast<platform::ui::TabBar>(view.superview());
    const auto item = bar != nullptr ? bar->itemShownBy(view) : nullptr;
    return item != nullptr ? std::optional<std::string>(item->title()) : std::nullopt;
}

// Both callers' arguments must be parent and direct child: for any other view the search ends at
// the end, and the answer is the number of siblings.
std::ptrdiff_t indexAmongSiblings(const View& parent, const View& child) {
    const auto& siblings = parent.subviews();
    return std::ranges::find_if(siblings, [&child](const auto& each) { return each.get() == &child; }) -
           siblings.begin();
}

} // namespace

std::vector<std::string> shownTexts(const View& view) {
    std::vector<std::string> texts;
    // Empty texts are dropped here, so a label without text gives an empty list and not a list
    // with one empty string.
    const auto add = [&texts](const std::string& text) {
        if (!text.empty()) {
            texts.push_back(text);
        }
    };
    // The first cast that succeeds decides, so a view gives one text at most. The tab title comes
    // last because it is found through the superview and not through the view's own class.
    if (const auto* label = dynamic_cast<const platform::ui::Label*>(&view)) {
        add(label->text());
    } else if (const auto* button = dynamic_cast<const platform::ui::Button*>(&view)) {
        add(button->currentTitle().value_or(""));
    } else if (const auto* field = dynamic_cast<const platform::ui::TextField*>(&view)) {
        add(field->text());
    } else if (const auto* textView = dynamic_cast<const platform::ui::TextView*>(&view)) {
        add(textView->text());
    } else if (const auto* barButton = dynamic_cast<const platform::ui::BarButtonItemView*>(&view)) {
        add(barButton->item()->title());
    } else if (const auto title = tabTitle(view)) {
        add(*title);
    }
    return texts;
}

bool isVisible(const View& view, const platform::ui::Window& window) {
    // The walk starts at the view itself and has to meet the window; a chain that ends without it
    // belongs to another window or to none. Hidden and transparent are tested before the window is
    // recognised, so a hidden window hides all that is in it.
    for (const View* ancestor = &view; ancestor != nullptr; ancestor = ancestor->superview().get()) {
        if (ancestor->isHidden() || ancestor->alpha() <= 0) {
            return false;
        }
        if (ancestor == &window) {
            // Only the window's edges count here. Clipping by the ancestors in between is left to
            // drawnPart.
            const auto frame = view.convertRectTo(view.bounds(), nullptr);
            return frame.intersects(window.bounds());
        }
    }
    return false;
}

namespace {

// The part of the view drawn in the window (inside the window and every ancestor that clips),
// in window coordinates.
std::optional<platform::graphics::Rect> drawnPart(const View& view, platform::ui::Window& window) {
    // The rectangle can only shrink on the way up, and the loop ends once nothing is left. A view
    // from y 600 to 700 in a window 667 high keeps 67 points, and a clipping ancestor that ends at
    // 640 cuts that to 40.
    auto drawn = view.convertRectTo(view.bounds(), &window).intersection(window.bounds());
    for (auto ancestor = view.superview(); ancestor != nullptr && drawn; ancestor = ancestor->superview()) {
        if (ancestor->clipsToBounds()) {
            drawn = drawn->intersection(ancestor->convertRectTo(ancestor->bounds(), &window));
        }
    }
    return drawn;
}

// The view as a finger at `point` (window coordinates) finds it.
ViewInReach reachAt(View& view, platform::graphics::Point point, platform::ui::Window& window) {
    // Without a cover the view counts as reached. That answer stands when nothing takes the touch,
    // or when the view that takes it lies inside this one or holds it.
    ViewInReach found{view.shared_from_this(), point, nullptr};
    const auto hit = window.hitTest(point);
    if (hit == nullptr || hit->isDescendantOf(view) || view.isDescendantOf(*hit)) {
        return found;
    }
    // Runs from the view up to its root, so the entry before an ancestor is that ancestor's child
    // on the way down to the view.
    std::vector<const View*> lineage{&view};
    for (auto ancestor = view.superview(); ancestor != nullptr; ancestor = ancestor->superview()) {
        lineage.push_back(ancestor.get());
    }
    // Up from the view that takes the touch to where its branch meets the view's lineage: the
    // touch fell through the view when that branch is drawn below the view's own.
    std::shared_ptr<View> branch = hit;
    // `branch` trails `parent` by one step and so stays its direct child, which the sibling
    // comparison needs.
    for (auto parent = hit->superview(); parent != nullptr; branch = parent, parent = parent->superview()) {
        const auto meeting = std::ranges::find(lineage, parent.get());
        if (meeting != lineage.end()) {
            // The meeting point is not the view itself, as a touch taken inside the view has
            // returned above, so there is an entry before it. If the view's branch is sibling 0
            // and a banner that takes the touch is sibling 1, then 1 > 0 and the banner is the
            // cover.
            if (indexAmongSiblings(*parent, *branch) > indexAmongSiblings(*parent, **std::prev(meeting))) {
                found.cover = branch;
            }
            return found;
        }
    }
    return found;
}

// Where a visible web view's page shows the text, each place as a finger finds it.
void addPageTexts(platform::web::WebView& web, platform::ui::Window& window, std::string_view text,
                  std::vector<ViewInReach>& found) {
    const auto drawn = drawnPart(web, window);
    if (!drawn) {
        return;
    }
    const auto search = web.findShownText(std::string(text));
    for (const auto& rectangle : search.rectangles.value_or(std::vector<platform::graphics::Rect>{})) {
        // A place outside the drawn part is dropped, and one partly outside is touched at the
        // centre of what still shows. One web view can therefore appear several times, each with
        // its own touch point.
        if (const auto shown = web.convertRectTo(rectangle, &window).intersection(*drawn)) {
            found.push_back(reachAt(web, shown->center(), window));
        }
    }
}

} // namespace

// Both tests are needed: a row scrolled out of a clipping list but still within the window's
// bounds passes isVisible and has no drawn part, while a hidden view can still have one.
std::optional<ViewInReach> findInReach(View& view, platform::ui::Window& window) {
    if (!isVisible(view, window)) {
        return std::nullopt;
    }
    const auto drawn = drawnPart(view, window);
    if (!drawn) {
        return std::nullopt;
    }
    return reachAt(view, drawn->center(), window);
}

bool pageTextSearchesCurrent(platform::ui::Window& window, std::string_view text) {
    bool current = true;
    for (const auto& entry : viewsInDrawingOrder(window)) {
        if (auto* web = dynamic_cast<platform::web::WebView*>(entry.view.get());
            web != nullptr && web->showsEngine() && isVisible(*web, window)) {
            // The search stands before `&&` so that each visible web view is asked, even after an
            // earlier one was not current. The other way round, the short circuit would leave the
            // later ones unasked.
            current = web->findShownText(std::string(text)).current && current;
        }
    }
    return current;
}

std::vector<ViewInReach> visibleViewsShowing(platform::ui::Window& window, std::string_view text) {
    std::vector<ViewInReach> found;
    const auto entries = viewsInDrawingOrder(window);
    // Backwards through the drawing order, which puts the topmost views first in the result.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const auto texts = shownTexts(*entry->view);
        const bool named =
            entry->view->accessibilityIdentifier() == text || ultimateName(*entry->view) == text;
        if (named || std::ranges::find(texts, text) != texts.end()) {
            if (auto inReach = findInReach(*entry->view, window)) {
                found.push_back(std::move(*inReach));
            }
        }
        // Independent of the match above: a web view can be found by its own name and again for
        // each place in its page.
        if (auto* web = dynamic_cast<platform::web::WebView*>(entry->view.get());
            web != nullptr && web->showsEngine() && isVisible(*web, window)) {
            addPageTexts(*web, window, text, found);
        }
    }
    return found;
}

// The entries share ownership, so the listed views stay alive while a caller works through them,
// even if the tree changes meanwhile.
std::vector<TreeEntry> viewsInDrawingOrder(View& root) {
    std::vector<TreeEntry> entries;
    collect(root.shared_from_this(), 0, entries);
    return entries;
}

} // namespace harrowmere::program
