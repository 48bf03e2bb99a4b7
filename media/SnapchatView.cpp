/*
 * Builds a photo booth from a layout registered in code and handles the work done on it. make()
 * constructs the view and then instantiates the layout, whose factory fills the weak outlets and
 * wires the two photo buttons; the strong member view keeps that content alive. Photos come in
 * through a picker that the delegate presents, and stickers are copied from the strip onto the
 * edit area. takeScreenshot() draws the edit area and hands the picture to the delegate.
 * registerLayout() has to run before make(), because a booth without its edit area ends the
 * program.
 */
#include "media/SnapchatView.h"

#include "builder/screens/RotatingImage.h"
#include "foundation/ImageViewLoading.h"
#include "foundation/ItemSettings.h"
#include "platform/core/FatalError.h"
#include "platform/core/PercentEncoding.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/rendering/Renderer.h"

#include <algorithm>

namespace harrowmere {

namespace ui = platform::ui;

namespace {

// The layout's content: the photo above, the sticker strip and the two buttons below it.
class BoothContent final : public ui::View {
public:
    std::shared_ptr<ui::View> edit = std::make_shared<ui::View>();
    std::shared_ptr<ui::ImageView> photo = std::make_shared<ui::ImageView>();
    std::shared_ptr<ui::ScrollView> strip = std::make_shared<ui::ScrollView>();
    std::shared_ptr<ui::Button> take = std::make_shared<ui::Button>(ui::ButtonType::System);
    std::shared_ptr<ui::Button> import = std::make_shared<ui::Button>(ui::ButtonType::System);

    // Stacks the areas from the top with gaps of 4, 2 and 2 points. A height of 568 gives a photo
    // area of 568 - 60 - 44 - 8 = 456, the strip at 460 and the buttons at 522, ending at 566.
    // Below a height of 112 the photo area stays at 0 and the rest keeps its size.
    void layoutSubviews() override {
        ui::View::layoutSubviews();
        const auto size = bounds().size;
        const double stripHeight = 60;
        const double buttons = 44;
        const double photoHeight = std::max(0.0, size.height - stripHeight - buttons - 8);
        edit->setFrame({0, 0, size.width, photoHeight});
        photo->setFrame(edit->bounds());
        strip->setFrame({0, photoHeight + 4, size.width, stripHeight});
        take->setFrame({0, photoHeight + stripHeight + 6, size.width / 2, buttons});
        import->setFrame({size.width / 2, photoHeight + stripHeight + 6, size.width / 2, buttons});
    }
};

} // namespace

void SnapchatView::registerLayout(ui::LayoutRegistry& layouts) {
    layouts.registerNib(nibName, [](const std::shared_ptr<platform::Object>& owner) {
        auto content = std::make_shared<BoothContent>();
        content->setBackgroundColor(platform::graphics::Color::fromWhite(0.12));
        auto& edit = content->edit;
        auto& photo = content->photo;
        auto& strip = content->strip;
        auto& take = content->take;
        auto& import = content->import;
        edit->setClipsToBounds(true);
        photo->setContentMode(ui::ContentMode::scaleAspectFit);
        photo->setBackgroundColor(platform::graphics::Color::fromWhite(0.85));
        strip->setBackgroundColor(platform::graphics::Color::fromWhite(0.2));
        take->setTitle("Take Photo", ui::controlState::Normal);
        import->setTitle("Import Photo", ui::controlState::Normal);
        edit->addSubview(photo);
        content->addSubview(edit);
        content->addSubview(strip);
        content->addSubview(take);
        content->addSubview(import);
        // Laying out here gives the strip its fixed height of 60 even before the content has a
        // size; sticker sides are read from that height.
        content->layoutSubviews();
        if (const auto booth = std::dynamic_pointer_cast<SnapchatView>(owner)) {
            booth->editView = edit;
            booth->imageView = photo;
            booth->imageScrollView = strip;
            take->addTarget(booth, &SnapchatView::takePhoto, ui::controlEvent::TouchUpInside);
            import->addTarget(booth, &SnapchatView::importPhoto, ui::controlEvent::TouchUpInside);
        }
        return std::vector<std::shared_ptr<platform::Object>>{content};
    });
}

// Setup follows construction because self() needs a shared pointer that already owns the view.
std::shared_ptr<SnapchatView> SnapchatView::make(const platform::graphics::Rect& frame) {
    auto booth = std::make_shared<SnapchatView>(frame);
    booth->xibSetup();
    return booth;
}

std::shared_ptr<SnapchatView> SnapchatView::self() {
    return platform::sharedFrom(*this);
}

void SnapchatView::xibSetup() {
    const auto objects = ui::LayoutRegistry::shared().instantiateNib(nibName, self());
    view = objects.empty() ? nullptr : std::dynamic_pointer_cast<ui::View>(objects.front());
    // A missing layout and one whose outlets were not connected both stop here, so the code below
    // can use view and editView unchecked.
    if (!view || editView.expired()) {
        platform::fatalError(std::string("the layout ") + nibName + " does not give the booth its edit area");
    }
    view->setFrame(bounds());
    addSubview(view);
    editView.lock()->setBackgroundColor(platform::graphics::colors::clear);
    setBackgroundColor(platform::graphics::colors::clear);
}

// The content resizes with the view.
void SnapchatView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (view) {
        view->setFrame(bounds());
        view->layoutSubviews();
    }
}

void SnapchatView::takePhoto() {
    offerPicker(ui::ImagePickerSourceType::Camera);
}

void SnapchatView::importPhoto() {
    offerPicker(ui::ImagePickerSourceType::SavedPhotosAlbum);
}

// Nothing happens when the source is not there.
void SnapchatView::offerPicker(ui::ImagePickerSourceType source) {
    if (!ui::ImagePickerController::isSourceTypeAvailable(source)) {
        return;
    }
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setDelegate(self());
    // An import is checked against the saved photos album and takes its media types from there,
    // while the picker itself opens the photo library. The camera uses one source throughout.
    picker->setSourceType(
        source == ui::ImagePickerSourceType::Camera ? source : ui::ImagePickerSourceType::PhotoLibrary);
    picker->setMediaTypes(ui::ImagePickerController::availableMediaTypes(source));
    picker->setAllowsEditing(false);
    if (const auto owner = delegate.lock()) {
        owner->displayImagePickerWithImagePicker(picker);
    }
}

void SnapchatView::didFinishPickingMedia(ui::ImagePickerController&, const ui::PickedMedia& media) {
    // Media of another type leaves the photo as it was; the delegate is asked to dismiss the
    // picker in either case.
    if (const auto photo = imageView.lock(); photo && media.mediaType == ui::imageMediaType) {
        photo->setImage(media.originalImage);
        photo->setContentMode(ui::ContentMode::scaleAspectFit);
    }
    if (const auto owner = delegate.lock()) {
        owner->dismissImagePicker();
    }
}

void SnapchatView::didCancel(ui::ImagePickerController&) {
    if (const auto owner = delegate.lock()) {
        owner->dismissImagePicker();
    }
}

// Adds a row of square stickers, each an image view with a button of the same frame over it to
// take the tap. With a strip 60 high they start at x 10, 80 and 150, and three of them make the
// content 220 wide. Tags start at 0 in each call, so imagesA has to be empty beforehand for them
// to serve as its indexes.
void SnapchatView::populateScrollViewWithImages(const std::vector<std::shared_ptr<VelkItem>>& items) {
    const auto strip = imageScrollView.lock();
    if (!strip) {
        return;
    }
    double x = 10;
    const double side = strip->frame().height();
    int added = 0;
    for (const auto& item : items) {
        const auto text = platform::addingPercentEncoding(itemText(*item, "imageURL").value_or(""),
                                                          platform::AllowedCharacters::urlQueryAllowed());
        const auto url = text && !text->empty() ? platform::Url::fromString(*text) : std::nullopt;
        // An item with no usable image address is skipped before a tag is given out, so the skip
        // leaves no gap between tags and imagesA.
        if (!url) {
            continue;
        }
        auto sticker = std::make_shared<ui::ImageView>(platform::graphics::Rect{x, 0, side, side});
        velk_setImageAsync(sticker, *url);
        auto button = std::make_shared<ui::Button>(platform::graphics::Rect{x, 0, side, side});
        button->setTag(added++);
        button->setAccessibilityIdentifier("Sticker " + std::to_string(added));
        button->addTarget(self(), &SnapchatView::addImageToScreenWithSender, ui::controlEvent::TouchUpInside);
        strip->addSubview(sticker);
        strip->addSubview(button);
        sticker->setUserInteractionEnabled(true);
        imagesA.push_back(sticker);
        x += side + 10;
    }
    strip->setContentSize({x, 0.8 * side});
}

void SnapchatView::addImageToScreenWithSender(ui::Button& sender) {
    const auto index = static_cast<std::size_t>(sender.tag());
    const auto edit = editView.lock();
    // The cast turns a negative tag into a huge index, which this test rejects too.
    if (index >= imagesA.size() || !edit) {
        return;
    }
    const double width = imagesA[index]->frame().width();
    // The copy is twice the strip's size, 120 by 120 for a sticker of 60, and starts in the top
    // left corner. It takes the image the strip holds at the tap.
    auto sticker = RotatingImage::make({0, 0, 2 * width, 2 * width});
    sticker->setImage(imagesA[index]->image());
    sticker->setUserInteractionEnabled(true);
    edit->addSubview(sticker);
}

// The edit area is drawn, not the whole booth, so strip and buttons stay out of the picture. The
// canvas has the photo's size, which layout keeps equal to the edit area's. Without outlets or a
// canvas the method ends and the delegate hears nothing.
void SnapchatView::takeScreenshot() {
    const auto edit = editView.lock();
    const auto photo = imageView.lock();
    if (!edit || !photo) {
        return;
    }
    edit->setBackgroundColor(platform::graphics::colors::clear);
    auto canvas = platform::graphics::Canvas::create(photo->bounds().size, ui::Screen::main().scale(), false);
    if (!canvas) {
        return;
    }
    ui::Renderer::drawInOwnCoordinates(*edit, *canvas);
    const auto snapshot = std::move(*canvas).takeImage();
    if (const auto owner = delegate.lock()) {
        owner->imageSavedWithSuccessfully(true, snapshot);
    }
}

} // namespace harrowmere
