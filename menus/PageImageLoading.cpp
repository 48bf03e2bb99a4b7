#include "menus/PageImageLoading.h"

#include "foundation/ImageViewLoading.h"
#include "foundation/QueryExtensions.h"
#include "foundation/UI.h"

namespace harrowmere {

namespace {

constexpr double overlaySide = 60;

// The dimmed square and the spinner stay in the middle of the overlay, whatever size it is given.
class LoadingOverlay : public platform::ui::View {
public:
    using View::View;

    void layoutSubviews() override {
        for (const auto& part : subviews()) {
            part->setCenter(bounds().center());
        }
    }
};

std::shared_ptr<platform::ui::View> makeLoadingOverlay(const platform::graphics::Rect& bounds) {
    auto overlay = std::make_shared<LoadingOverlay>(bounds);
    const platform::graphics::Rect square(bounds.midX() - overlaySide / 2, bounds.midY() - overlaySide / 2,
                                          overlaySide, overlaySide);
    auto dimmer = std::make_shared<platform::ui::View>(square);
    dimmer->setBackgroundColor(platform::graphics::colors::black);
    dimmer->setAlpha(0.3);
    dimmer->layer().setCornerRadius(5);
    overlay->addSubview(dimmer);
    overlay->addSubview(makeActivityIndicator(square, platform::ui::ActivityIndicatorViewStyle::WhiteLarge));
    return overlay;
}

} // namespace

void loadTutorialPageImage(const std::shared_ptr<platform::ui::ImageView>& page, std::string_view urlText,
                           bool spinnerWithoutURL) {
    const auto encoded = queryEncoded(urlText);
    const auto url = encoded ? platform::Url::fromString(*encoded) : std::nullopt;
    if (!url && !spinnerWithoutURL) {
        return;
    }
    auto overlay = makeLoadingOverlay(page->bounds());
    page->addSubview(overlay);
    if (!url) {
        return;
    }
    velk_setImageAsync(page, *url, std::nullopt, std::nullopt, std::nullopt,
                       [weak = std::weak_ptr<platform::ui::View>(overlay)](const RemoteImageResponse&) {
                           if (const auto shown = weak.lock()) {
                               shown->removeFromSuperview();
                           }
                       });
}

} // namespace harrowmere
