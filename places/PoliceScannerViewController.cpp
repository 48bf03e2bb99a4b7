/*
 * Shows a radio stream's panel above a lower area that holds both the code table and the traffic
 * map, or the map alone when the item has the "fullScreenMap" key. Loading builds the view tree
 * and fills the panel from the item's settings, and the layout pass then sets the frames. The bar
 * button swaps table and map through their hidden flags, which are the only record of which one is
 * showing.
 */
#include "places/PoliceScannerViewController.h"

#include "foundation/AssetImage.h"
#include "foundation/ImageExtensions.h"
#include "foundation/ItemSettings.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationItem.h"

namespace harrowmere {

namespace ui = platform::ui;

PoliceScannerViewController::PoliceScannerViewController()
    : topView(TopPoliceScannerAudioView::make()),
      webViewContainer(std::make_shared<PoliceScannerWebViewContainerView>()),
      tableView(std::make_shared<BottomTableView>()), bottomView(std::make_shared<ui::View>()) {}

bool PoliceScannerViewController::isFullScreenMap() const {
    return itemHasKey(*screenData(), "fullScreenMap");
}

void PoliceScannerViewController::setToggleButton(bool showsMapImage) {
    std::optional<platform::graphics::Image> image;
    if (showsMapImage) {
        const auto map = assetImage("1-27");
        image = map ? colored(*map, toggleColor) : std::nullopt;
    } else {
        image = assetImage("badge");
    }
    // The screen reaches this button through its navigation item, so a strong pointer back to the
    // screen could form a cycle that keeps it alive; the weak one lets it go, and a late tap then
    // does nothing.
    const auto toggle = [weak = platform::weakFrom(*this)](auto&) {
        if (const auto screen = weak.lock()) {
            screen->displayPoliceMap();
        }
    };
    // Without an image the button carries the text "Map", so the toggle can still be seen and
    // tapped.
    auto button = image ? std::make_shared<ui::BarButtonItem>(*image, ui::BarButtonItemStyle::Plain, toggle)
                        : std::make_shared<ui::BarButtonItem>("Map", ui::BarButtonItemStyle::Plain, toggle);
    navigationItem()->setRightBarButtonItem(button);
}

void PoliceScannerViewController::viewDidLoad() {
    VelkViewController::viewDidLoad();
    if (!isFullScreenMap()) {
        setToggleButton(true);
        view()->addSubview(topView);
        view()->addSubview(bottomView);
        bottomView->addSubview(webViewContainer);
        bottomView->addSubview(tableView);
        // The table starts visible and the map hidden. displayPoliceMap flips both flags, so they
        // must start out opposite, or the two views would show and hide together.
        webViewContainer->setHidden(true);
    } else {
        // The panel, the table and the toggle button are not added in this mode, though the
        // panel's stream and label are still set below.
        view()->addSubview(webViewContainer);
    }
    if (const auto audioLink = itemText(*screenData(), "audioLink")) {
        topView->setAudioURLWithUrlString(*audioLink);
    }
    if (const auto county = itemText(*screenData(), "county")) {
        countyState += *county;
    }
    // County "Kings" and state "NY" give "Kings, NY"; without a state the label shows the county
    // alone.
    if (const auto state = itemText(*screenData(), "state")) {
        countyState += ", " + *state;
    }
    topView->countyStateLabel->setText(countyState);
}

void PoliceScannerViewController::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    // On a screen 800 high the panel gets 360 and the lower area 440. The order matters: the lower
    // area starts at the panel's height, and its bounds are read for the map and the table only
    // after its frame is set.
    topView->setFrame({0, 0, screenWidth(), 0.45 * screenHeight()});
    bottomView->setFrame({0, topView->frame().size.height, screenWidth(), 0.55 * screenHeight()});
    webViewContainer->setFrame(isFullScreenMap() ? view()->bounds() : bottomView->bounds());
    tableView->setFrame(bottomView->bounds());
}

void PoliceScannerViewController::displayPoliceMap() {
    webViewContainer->setHidden(!webViewContainer->isHidden());
    tableView->setHidden(!tableView->isHidden());
    setToggleButton(!webViewContainer->isHidden());
}

void PoliceScannerViewController::viewDidDisappear(bool animated) {
    VelkViewController::viewDidDisappear(animated);
    // Leaving stops the stream; the panel shows that it no longer plays.
    if (topView->running) {
        topView->pause();
    } else if (topView->audioPlayer != nullptr) {
        // A player can exist while the panel is not marked as running; it is then paused directly,
        // without going through the panel.
        topView->audioPlayer->pause();
    }
}

} // namespace harrowmere
