#pragma once

#include "foundation/VelkViewController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ScrollView.h"

#include <memory>
#include <string>
#include <vector>

namespace harrowmere {

// The image gallery: one configured picture a page, paged sideways, with the page's title in
// the navigation bar and a button that saves the page's picture to the photo library. Each
// new page gives a full-screen ad its chance, at the gallery's own show rate while the gallery
// is on screen.
class ImageGalleryViewController : public VelkViewController, public platform::ui::ScrollViewDelegate {
public:
    ImageGalleryViewController();

    std::vector<std::shared_ptr<VelkItem>> imageChildItems;
    std::shared_ptr<platform::ui::ScrollView> containerView;
    std::shared_ptr<platform::ui::Button> downloadButton;
    double previousRate = 0;
    int currentScreen = 0;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;
    void buttonTapped();

private:
    std::shared_ptr<ImageGalleryViewController> self();
    int pageIndex() const;
    void buildPages();
    void placeSaveButton();
    void updateTitle();
    void saveImage(const platform::graphics::Image& image);
    void showAlert(std::string title, std::string message);
};

} // namespace harrowmere
