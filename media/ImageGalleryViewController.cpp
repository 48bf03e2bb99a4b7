/*
 * Lays the configured pictures side by side in a paging scroll view and works out the current page
 * from the scroll offset. That page number drives the title, the ad attempt and the choice of
 * picture to save. Pages are built once, in the first layout pass, because their frames depend on
 * the final size. Saving goes through the photo library's permission check and ends in an alert
 * for success, failure or missing access. The shared ad rate is replaced when the gallery appears
 * and restored when it disappears.
 */
#include "media/ImageGalleryViewController.h"

#include "foundation/AssetImage.h"
#include "foundation/ImageViewLoading.h"
#include "foundation/ItemSettings.h"
#include "foundation/Shuffle.h"
#include "foundation/UI.h"
#include "platform/av/PhotoLibrary.h"
#include "platform/core/PercentEncoding.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "runtime/ScreenChildItemHelper.h"
#include "runtime/VelkHelper.h"

#include <cmath>

namespace harrowmere {
namespace {

namespace ui = platform::ui;
using platform::av::PhotoAuthorizationStatus;
using platform::av::PhotoLibrary;

// Only the exact text "1" switches a flag on; a missing value or "true" leaves it off.
bool flagOn(const VelkItem& item, std::string_view key) {
    return itemText(item, key) == "1";
}

std::shared_ptr<ui::Button> makeSaveButton() {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::System);
    // A silhouette in the button's tint, as system buttons draw their images.
    const auto glyph = assetImage("downloadButton");
    button->setImage(
        glyph ? std::optional(glyph->withRenderingMode(platform::graphics::RenderingMode::alwaysTemplate))
              : std::nullopt,
        ui::controlState::Normal);
    button->setBackgroundColor(platform::graphics::colors::black);
    button->setTintColor(platform::graphics::colors::white);
    button->setImageEdgeInsets({7, 10, 13, 10});
    // Half the side that placeSaveButton gives the button, 100 on a tablet and 50 elsewhere, which
    // makes it a circle. Change the two together.
    button->layer().setCornerRadius(VelkHelper::isIpad() ? 50 : 25);
    button->setAccessibilityIdentifier("Save image");
    UI::addShadow(*button);
    return button;
}

} // namespace

// The show rate is read here, before viewDidAppear overwrites it, so that viewDidDisappear has a
// value to restore.
ImageGalleryViewController::ImageGalleryViewController()
    : containerView(std::make_shared<ui::ScrollView>()), downloadButton(makeSaveButton()),
      previousRate(AdSettings::shared().interstitialShowRate) {
    containerView->setBackgroundColor(platform::graphics::colors::clear);
    containerView->setPagingEnabled(true);
    containerView->setShowsHorizontalScrollIndicator(false);
    containerView->setShowsVerticalScrollIndicator(false);
}

std::shared_ptr<ImageGalleryViewController> ImageGalleryViewController::self() {
    return platform::sharedFrom(*this);
}

void ImageGalleryViewController::viewDidLoad() {
    VelkViewController::viewDidLoad();
    // Done here rather than in the constructor, since an object under construction has no shared
    // pointer to itself yet.
    containerView->setDelegate(self());
    view()->addSubview(containerView);
}

void ImageGalleryViewController::viewDidLayoutSubviews() {
    // Asked before the base class handles the pass, so the answer describes the state before it.
    // Later passes stop below; otherwise the pages and the button would be added again.
    const bool firstPass = !hasLaidOut();
    VelkViewController::viewDidLayoutSubviews();
    if (!firstPass) {
        return;
    }
    // The usable area, so that neither the tab bar nor the banner covers the pictures.
    containerView->setFrame({{0, 0}, {view()->bounds().width(), screenHeight()}});
    // Needs the frame set just above, as the page width and height are read from it.
    buildPages();
    placeSaveButton();
}

void ImageGalleryViewController::buildPages() {
    imageChildItems = ScreenChildItemHelper::getChildItems(*screenData());
    if (flagOn(*screenData(), "random")) {
        shuffleItems(imageChildItems);
    }
    const double width = containerView->frame().width();
    const double height = containerView->frame().height();
    const double inset = 0.04 * width;
    // An item gets its image view even without a usable address, so page number, item index and
    // subview index stay equal; updateTitle and buttonTapped rely on that. With a width of 400 the
    // inset is 16, and page 1 starts at x = 416 and is 368 wide.
    for (std::size_t page = 0; page < imageChildItems.size(); ++page) {
        auto imageView = std::make_shared<ui::ImageView>(platform::graphics::Rect{
            static_cast<double>(page) * width + inset, inset, width - 2 * inset, height - 2 * inset});
        imageView->setContentMode(ui::ContentMode::scaleAspectFit);
        const auto address = itemText(*imageChildItems[page], "imageURL");
        // Encoded before parsing, so that a space in the address becomes %20. If the address is
        // missing or either step fails, the page stays empty.
        const auto encoded =
            address
                ? platform::addingPercentEncoding(*address, platform::AllowedCharacters::urlQueryAllowed())
                : std::nullopt;
        if (const auto url = encoded ? platform::Url::fromString(*encoded) : std::nullopt) {
            velk_setImageAsync(imageView, *url);
        }
        containerView->addSubview(imageView);
        // Grows by one width a page, so three pages of 400 end at 1200. The height is left as it
        // was.
        containerView->setContentSize(
            {static_cast<double>(page + 1) * width, containerView->contentSize().height});
    }
    // No scroll has ended yet, so the first page's title is set from here.
    updateTitle();
}

void ImageGalleryViewController::placeSaveButton() {
    if (!flagOn(*screenData(), "showSaveImageButton")) {
        return;
    }
    const bool tablet = VelkHelper::isIpad();
    const double side = tablet ? 100 : 50;
    // Above the usable area's bottom edge, so that neither the tab bar nor the banner covers it.
    downloadButton->setFrame({5, screenHeight() - (tablet ? 105 : 55), side, side});
    downloadButton->addTarget(self(), &ImageGalleryViewController::buttonTapped,
                              ui::controlEvent::TouchUpInside);
    // Added to the screen's view, not to the scroll view: it stays in place while the pages move
    // and does not disturb the subview order that buttonTapped indexes.
    view()->addSubview(downloadButton);
}

// Rounds down to the page at the left edge: with a width of 400, an offset of 850 gives 2 and 799
// gives 1. A negative offset, as when pulled past the first page, gives 0, and the upper bound
// keeps the cast within int.
int ImageGalleryViewController::pageIndex() const {
    const double width = containerView->frame().width();
    if (width <= 0) {
        return 0;
    }
    const double page = std::floor(containerView->contentOffset().x / width);
    return page > 0 && page < 1e9 ? static_cast<int>(page) : 0;
}

void ImageGalleryViewController::updateTitle() {
    if (!flagOn(*screenData(), "imageTitle")) {
        return;
    }
    const auto page = static_cast<std::size_t>(pageIndex());
    if (page >= imageChildItems.size()) {
        return;
    }
    // A page without a title of its own leaves the previous title standing.
    if (const auto title = itemText(*imageChildItems[page], "imageTitle")) {
        navigationItem()->setTitle(*title);
    }
}

void ImageGalleryViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    const int page = pageIndex();
    // A swipe that settles back on the same page triggers no ad attempt.
    if (page != currentScreen) {
        currentScreen = page;
        // Nothing waits for this attempt, so a completion left from before is cleared.
        setTriedToDisplayInterstitialCompletion({});
        loadInterstitial();
    }
    updateTitle();
}

void ImageGalleryViewController::buttonTapped() {
    const auto page = static_cast<std::size_t>(pageIndex());
    const auto& pages = containerView->subviews();
    if (page >= pages.size()) {
        return;
    }
    const auto imageView = std::dynamic_pointer_cast<ui::ImageView>(pages[page]);
    if (!imageView) {
        return;
    }
    // An image view without a picture, for example one still loading, has nothing to save.
    if (!imageView->image()) {
        showAlert("Error", "Error Saving Image");
        return;
    }
    // Copied at the tap, so a permission answer that comes later still saves this picture even if
    // the user has paged on.
    const auto image = *imageView->image();
    switch (PhotoLibrary::shared().authorizationStatus()) {
    case PhotoAuthorizationStatus::authorized:
        saveImage(image);
        return;
    case PhotoAuthorizationStatus::denied:
    case PhotoAuthorizationStatus::restricted:
        showAlert("Need Access to Photos", "Must allow access before saving image");
        return;
    case PhotoAuthorizationStatus::notDetermined:
        PhotoLibrary::shared().requestAuthorization(
            [weak = std::weak_ptr(self()), image](PhotoAuthorizationStatus status) {
                // The answer is carried over to the main run loop before any alert is shown or
                // saving starts. The screen is held weakly and may be gone by then, in which case
                // nothing happens.
                platform::RunLoop::main().post([weak, image, status] {
                    const auto screen = weak.lock();
                    if (!screen) {
                        return;
                    }
                    if (status == PhotoAuthorizationStatus::authorized) {
                        screen->saveImage(image);
                    } else {
                        screen->showAlert("Need Access to Photos", "Must allow access before saving image");
                    }
                });
            });
        return;
    }
}

// "Saved Image" only once the picture is in the camera roll.
void ImageGalleryViewController::saveImage(const platform::graphics::Image& image) {
    PhotoLibrary::shared().saveImage(
        image, [weak = std::weak_ptr(self())](platform::Result<std::filesystem::path> saved) {
            if (const auto screen = weak.lock()) {
                if (saved) {
                    screen->showAlert("Saved Image", "Image was saved to camera roll");
                } else {
                    screen->showAlert("Error", "Error Saving Image");
                }
            }
        });
}

void ImageGalleryViewController::showAlert(std::string title, std::string message) {
    auto alert = std::make_shared<ui::AlertController>(std::move(title), std::move(message),
                                                       ui::AlertControllerStyle::Alert);
    alert->addAction(std::make_shared<ui::AlertAction>("OK", ui::AlertActionStyle::Default));
    present(alert, true);
}

void ImageGalleryViewController::viewDidAppear(bool animated) {
    VelkViewController::viewDidAppear(animated);
    // Set on each appearance, because viewDidDisappear puts the earlier rate back whenever another
    // screen covers the gallery.
    AdSettings::shared().interstitialShowRate = AdSettings::shared().imageGalleryRate;
}

void ImageGalleryViewController::viewDidDisappear(bool animated) {
    VelkViewController::viewDidDisappear(animated);
    AdSettings::shared().interstitialShowRate = previousRate;
}

} // namespace harrowmere
