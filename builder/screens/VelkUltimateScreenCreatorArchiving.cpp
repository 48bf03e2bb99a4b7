// The free-form screen's canvas kept across leaving, the background and restarts: the user's
// text boxes, pictures and drawings leave the canvas for one keyed archive per screen item and
// come back from it.
#include "builder/screens/DecorationPlacement.h"
#include "builder/screens/RotatingImage.h"
#include "builder/screens/RotatingTextBox.h"
#include "builder/screens/UltimateHomeScreenDrawingView.h"
#include "builder/screens/VelkArchiver.h"
#include "builder/screens/VelkUltimateScreenCreator.h"
#include "foundation/VelkNavigationController.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/JsonAccess.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/Numbers.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/views/TextView.h"
#include "runtime/StoredKeys.h"

namespace harrowmere {

std::vector<std::shared_ptr<platform::ui::View>> VelkUltimateScreenCreator::allEditingSubviews() const {
    std::vector<std::shared_ptr<platform::ui::View>> editing;
    for (const auto& subview : scrollView->subviews()) {
        if (isEditingView(*subview)) {
            editing.push_back(subview);
        }
    }
    return editing;
}

bool VelkUltimateScreenCreator::isEditingView(const platform::ui::View& view) {
    return dynamic_cast<const RotatingImage*>(&view) != nullptr ||
           dynamic_cast<const RotatingTextBox*>(&view) != nullptr ||
           dynamic_cast<const UltimateHomeScreenDrawingView*>(&view) != nullptr;
}

std::string VelkUltimateScreenCreator::archiveKeyForView() const {
    return std::string(storedKeys::canvasArchivePrefix) + canvasId();
}

std::string VelkUltimateScreenCreator::canvasId() const {
    std::string id;
    if (const auto* value =
            screenData->jsonVars ? platform::jsonMember(*screenData->jsonVars, "itemId") : nullptr) {
        if (value->is_string()) {
            id = value->get<std::string>();
        } else if (const auto number = platform::jsonNumber(*value)) {
            id = platform::numberText(*number);
        }
    }
    return id;
}

// A covered screen's canvas is in its archive already (it went there when the screen was
// covered): archiving its empty canvas again would lose it, and restoring it again would show
// it twice, so archive and restore alternate.
void VelkUltimateScreenCreator::archiveView() {
    if (!canvasOnScreen_) {
        return;
    }
    // Drawing mode ends with the canvas: the restored sheet is another object, which the panel
    // could not draw on.
    dismissDrawingPanelIfNecessary();
    const auto content = scrollView->contentSize();
    auto container =
        std::make_shared<platform::ui::View>(platform::graphics::Rect{0, 0, content.width, content.height});
    for (const auto& editing : allEditingSubviews()) {
        container->addSubview(editing);
    }
    canvasOnScreen_ = false;
    auto archive = platform::KeyedArchiver::archivedData(*container);
    if (archive == restoredArchive_) {
        return;
    }
    if (keepStoredArchive_) {
        platform::consoleLine("The canvas of \"" + canvasId() +
                              "\" is not stored: its archive holds what could not be restored");
        return;
    }
    platform::UserDefaults::standard().set(archiveKeyForView(), std::move(archive));
}

void VelkUltimateScreenCreator::unarchiveAndSetUp() {
    if (canvasOnScreen_) {
        return;
    }
    canvasOnScreen_ = true;
    const auto content = scrollView->contentSize();
    const auto restored = VelkArchiver::unarchiveView(archiveKeyForView(), canvasId());
    keepStoredArchive_ = restored.onlyCopy;
    // An archive that could not be read leaves the canvas empty, which is not written back over
    // it unless the user adds something.
    const auto container =
        restored.view ? restored.view : std::make_shared<platform::ui::View>(platform::graphics::Rect{});
    container->setFrame({0, 0, content.width, content.height});
    // As read: a decoration moved back within reach below is stored so when the canvas goes.
    restoredArchive_ = platform::KeyedArchiver::archivedData(*container);
    // Decorations may lie anywhere the user can see or scroll to.
    const auto shown = scrollView->bounds().size;
    const platform::graphics::Size canvas{std::max(content.width, shown.width),
                                          std::max(content.height, shown.height)};
    const auto delegate = std::static_pointer_cast<platform::ui::TextViewDelegate>(sharedScreen());
    for (const auto& editing : std::vector(container->subviews())) {
        if (auto* box = dynamic_cast<platform::ui::TextView*>(editing.get())) {
            box->setDelegate(delegate);
        }
        keepDecorationReachable(*editing, canvas);
        scrollView->addSubview(editing);
    }
}

void VelkUltimateScreenCreator::storeCanvas() {
    if (canvasOnScreen_) {
        archiveView();
        unarchiveAndSetUp();
    }
}

void VelkUltimateScreenCreator::textViewDidChange(platform::ui::TextView& box) {
    auto bounds = box.bounds();
    const auto fitted = box.sizeThatFits({bounds.width(), 0});
    bounds.size = {std::max(bounds.width(), fitted.width), fitted.height};
    box.setBounds(bounds);
}

} // namespace harrowmere
