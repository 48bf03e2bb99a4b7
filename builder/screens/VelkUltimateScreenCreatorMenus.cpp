// The free-form screen's bar button and its "Perform Action" and "Edit" menus.
#include "builder/screens/VelkUltimateScreenCreator.h"
#include "foundation/FavoritesBarButton.h"
#include "foundation/ViewExtensions.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkHelper.h"

namespace harrowmere {

using platform::ui::AlertAction;
using platform::ui::AlertActionStyle;
using platform::ui::AlertController;
using platform::ui::AlertControllerStyle;

namespace {

constexpr double anchorSide = 50;

// Menu handlers capture the screen through this, so an open sheet does not keep the screen alive;
// each handler locks the pointer and does nothing once the screen is gone.
template <class Screen> auto weakly(const std::shared_ptr<Screen>& screen) {
    return std::weak_ptr<Screen>(screen);
}

} // namespace

// Clears the completion before loading, so that this load does not run one set for an earlier
// occasion. Reached when a share sheet finishes, when the edit menu is cancelled and when the
// canvas is cleared.
void VelkUltimateScreenCreator::giveInterstitialChance() {
    setTriedToDisplayInterstitialCompletion(nullptr);
    loadInterstitial();
}

void VelkUltimateScreenCreator::addMenuBarButton() {
    const auto& ads = AdSettings::shared();
    configureRightBarButton(ads.favoriteOn, ads.shareOn, hasSetting("editScreen"));
}

// Picks what the right bar button opens. Favourites or sharing lead to the full menu, which
// carries its own "Edit Screen" entry; editing alone goes straight to the edit menu. With shareOn
// and editScreen both true, the button therefore opens openMenu, not showEditMenu.
void VelkUltimateScreenCreator::configureRightBarButton(bool favoriteOn, bool shareOn, bool editScreen) {
    const auto screen = sharedScreen();
    std::shared_ptr<platform::ui::BarButtonItem> item;
    if (favoriteOn || shareOn) {
        // The favourites button of the favourites screens' folder, opening the menu instead.
        const auto made = platform::ClassRegistry::shared().make(favoritesBarButtonClassName);
        auto* favorites = dynamic_cast<FavoritesBarButton*>(made.get());
        item = std::dynamic_pointer_cast<platform::ui::BarButtonItem>(made);
        // The registered object has to be both a bar button item and a FavoritesBarButton. If
        // either cast fails, a plain Add button takes its place and still opens the menu.
        if (item == nullptr || favorites == nullptr) {
            item = std::make_shared<platform::ui::BarButtonItem>(platform::ui::SystemItem::Add);
        } else {
            favorites->setScreen(screen);
        }
        item->setTarget(screen, &VelkUltimateScreenCreator::openMenu);
    } else if (editScreen) {
        item = std::make_shared<platform::ui::BarButtonItem>(platform::ui::SystemItem::Add);
        item->setTarget(screen, &VelkUltimateScreenCreator::showEditMenu);
    } else {
        // With nothing to offer, the navigation item is left untouched, including a right button
        // that is already there.
        return;
    }
    item->setTintColor(platform::graphics::colors::black);
    navigationItem()->setRightBarButtonItem(item);
}

// On iPad a sheet appears as a popover and needs a view to point at. This puts an invisible 50 by
// 50 view in the top right corner, beneath the bar button: in a view 768 wide it starts at x 718.
// Elsewhere it returns null and adds nothing.
std::shared_ptr<platform::ui::View> VelkUltimateScreenCreator::placeAnchor() {
    if (!VelkHelper::isIpad()) {
        return nullptr;
    }
    auto anchor = std::make_shared<platform::ui::View>(
        platform::graphics::Rect{view()->bounds().width() - anchorSide, 0, anchorSide, anchorSide});
    anchor->setBackgroundColor(platform::graphics::colors::clear);
    view()->addSubview(anchor);
    return anchor;
}

// Shared by all three sheets of this screen. The popover has to get its source before present is
// called; without an anchor its settings stay as they were. The completion holds the anchor and
// takes it out of the view again unless anchorStays is set.
void VelkUltimateScreenCreator::presentSheet(const std::shared_ptr<platform::ui::ViewController>& sheet,
                                             platform::ui::PopoverPresentation& popover, bool anchorStays) {
    const auto anchor = placeAnchor();
    if (anchor != nullptr) {
        popover.sourceView = anchor;
        popover.sourceRect = anchor->bounds();
    }
    present(sheet, true, [anchor, anchorStays] {
        if (anchor != nullptr && !anchorStays) {
            anchor->removeFromSuperview();
        }
    });
}

// Builds the sheet afresh on each opening, so its entries follow the current settings and the
// favourite's title follows the button's state at that moment.
void VelkUltimateScreenCreator::openMenu() {
    const auto screen = sharedScreen();
    const auto& ads = AdSettings::shared();
    auto sheet = std::make_shared<AlertController>("Perform Action", "", AlertControllerStyle::ActionSheet);
    if (hasSetting("editScreen")) {
        sheet->addAction(std::make_shared<AlertAction>("Edit Screen", AlertActionStyle::Default,
                                                       [weak = weakly(screen)](AlertAction&) {
                                                           if (const auto live = weak.lock()) {
                                                               live->showEditMenu();
                                                           }
                                                       }));
    }
    if (ads.shareOn) {
        sheet->addAction(std::make_shared<AlertAction>("Share Screen", AlertActionStyle::Default,
                                                       [weak = weakly(screen)](AlertAction&) {
                                                           if (const auto live = weak.lock()) {
                                                               live->shareScreen();
                                                           }
                                                       }));
    }
    if (ads.favoriteOn) {
        // Remembers the favourites button while it sits in the bar. If another item has taken its
        // place by the next opening, the remembered button still supplies the state and takes the
        // toggle.
        if (const auto right = navigationItem()->rightBarButtonItem();
            dynamic_cast<FavoritesBarButton*>(right.get()) != nullptr) {
            favoritesButton_ = right;
        }
        auto* favorites = dynamic_cast<FavoritesBarButton*>(favoritesButton_.get());
        const bool favorite = favorites != nullptr && favorites->isFavorite();
        sheet->addAction(std::make_shared<AlertAction>(
            favorite ? "Remove From Favorites" : "Add To Favorites", AlertActionStyle::Default,
            [weak = weakly(screen)](AlertAction&) {
                const auto live = weak.lock();
                // The button is looked up again at the tap, since the sheet may outlive the screen
                // and the kept item may not be a FavoritesBarButton.
                if (auto* button =
                        live ? dynamic_cast<FavoritesBarButton*>(live->favoritesButton_.get()) : nullptr) {
                    button->toggleFavorite();
                }
            }));
    }
    sheet->addAction(std::make_shared<AlertAction>("Cancel", AlertActionStyle::Cancel));
    presentSheet(sheet, sheet->popoverPresentationController(), false);
}

void VelkUltimateScreenCreator::openTheShareMenu(UltimateButton& /*sender*/) {
    shareScreen();
}

// The picture is taken before the sheet is presented, so the sheet is not in it. Without a
// picture, no sheet appears and no interstitial is loaded.
void VelkUltimateScreenCreator::shareScreen() {
    const auto picture = takeScreenshotOfView(*view(), *view());
    if (!picture) {
        return;
    }
    auto sheet = std::make_shared<platform::ui::ActivityViewController>(
        std::vector<platform::ui::ActivityItem>{*picture});
    // The handler ignores its arguments, so a cancelled share leads to the interstitial just as a
    // completed one does.
    sheet->setCompletionWithItemsHandler([weak = weakly(sharedScreen())](const auto&, bool) {
        if (const auto screen = weak.lock()) {
            screen->giveInterstitialChance();
        }
    });
    presentSheet(sheet, sheet->popoverPresentationController(), false);
}

void VelkUltimateScreenCreator::showEditMenu() {
    const auto screen = sharedScreen();
    auto sheet =
        std::make_shared<AlertController>("Edit", "Edit Current Canvas", AlertControllerStyle::ActionSheet);
    // Wraps an operation in an action that runs it only on a live screen. The operations capture
    // nothing and so convert to plain function pointers, which each handler copies. The references
    // taken by entry itself are used only while this method runs.
    const auto entry = [&](const char* title, AlertActionStyle style,
                           void (*operation)(VelkUltimateScreenCreator&)) {
        sheet->addAction(
            std::make_shared<AlertAction>(title, style, [weak = weakly(screen), operation](AlertAction&) {
                if (const auto live = weak.lock()) {
                    operation(*live);
                }
            }));
    };
    entry("Add Text Box", AlertActionStyle::Default, [](auto& live) { live.editing_->addTextBox(); });
    entry("Add Image", AlertActionStyle::Default, [](auto& live) { live.editing_->addImage(); });
    entry("Add Drawing", AlertActionStyle::Default, [](auto& live) { live.editing_->addDrawing(); });
    entry("Delete", AlertActionStyle::Destructive, [](auto& live) { live.deleteCanvasItems(); });
    // Unlike Cancel in openMenu, this one has a handler: leaving the edit menu without a choice
    // also gives the interstitial its chance.
    entry("Cancel", AlertActionStyle::Cancel, [](auto& live) { live.giveInterstitialChance(); });
    presentSheet(sheet, sheet->popoverPresentationController(), true);
}

// Clears the canvas both on screen and in storage. The drawing panel is dismissed before the
// editing subviews are removed, and the archive entry under this canvas's id goes last; leaving it
// would keep the deleted items stored.
void VelkUltimateScreenCreator::deleteCanvasItems() {
    giveInterstitialChance();
    editing_->dismissDrawingPanelIfNecessary();
    for (const auto& decoration : allEditingSubviews()) {
        decoration->removeFromSuperview();
    }
    canvasArchive_.erase(canvasId());
}

void VelkUltimateScreenCreator::toggleRecording(const std::shared_ptr<UltimateButton>& /*sender*/) {
    recording_->toggle();
}

} // namespace harrowmere
