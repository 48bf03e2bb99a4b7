/*
 * Works out the rectangle a popover points at. A live source view decides it; otherwise the
 * presenter's window is searched for the bar that shows the bar button item.
 */
#include "platform/ui/controllers/PopoverPresentation.h"

#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/Toolbar.h"
#include "platform/ui/views/View.h"

namespace platform::ui {

namespace {

// The view showing the item in the first bar of the tree, depth first, that shows it.
std::shared_ptr<View> viewShowing(const View& root, const BarButtonItem& item) {
    for (const auto& subview : root.subviews()) {
        std::shared_ptr<View> shown;
        // A bar is asked for the item's view and its own subviews are not searched; any other view
        // is searched recursively.
        if (auto* navigationBar = dynamic_cast<NavigationBar*>(subview.get())) {
            shown = navigationBar->viewForItem(item);
        } else if (auto* toolbar = dynamic_cast<Toolbar*>(subview.get())) {
            shown = toolbar->viewForItem(item);
        } else {
            shown = viewShowing(*subview, item);
        }
        if (shown) {
            return shown;
        }
    }
    return nullptr;
}

} // namespace

std::optional<graphics::Rect> PopoverPresentation::anchorFor(const ViewController& presented) const {
    // An expired source view counts as none, and the bar button item is then tried.
    if (const auto view = sourceView.lock()) {
        return view->convertRectTo(sourceRect, nullptr);
    }
    const auto presenter = presented.presentingViewController();
    // Without a presenter, or with one outside any window, there is no tree to search and the item
    // gives no anchor.
    const auto window = presenter ? presenter->window() : nullptr;
    if (const auto item = barButtonItem.lock(); item && window) {
        if (const auto shown = viewShowing(*window, *item)) {
            return shown->convertRectTo(shown->bounds(), nullptr);
        }
    }
    return std::nullopt;
}

} // namespace platform::ui
