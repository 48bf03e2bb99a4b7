#include "builder/screens/FreeFormCanvasArchive.h"

#include "builder/screens/DecorationPlacement.h"
#include "builder/screens/RotatingImage.h"
#include "builder/screens/RotatingTextBox.h"
#include "builder/screens/UltimateHomeScreenDrawingView.h"
#include "builder/screens/VelkArchiver.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/UserDefaults.h"
#include "runtime/StoredKeys.h"

#include <algorithm>

namespace harrowmere {

std::vector<std::shared_ptr<platform::ui::View>>
FreeFormCanvasArchive::decorations(const platform::ui::ScrollView& canvas) {
    std::vector<std::shared_ptr<platform::ui::View>> found;
    for (const auto& subview : canvas.subviews()) {
        if (isDecoration(*subview)) {
            found.push_back(subview);
        }
    }
    return found;
}

bool FreeFormCanvasArchive::isDecoration(const platform::ui::View& view) {
    return dynamic_cast<const RotatingImage*>(&view) != nullptr ||
           dynamic_cast<const RotatingTextBox*>(&view) != nullptr ||
           dynamic_cast<const UltimateHomeScreenDrawingView*>(&view) != nullptr;
}

std::string FreeFormCanvasArchive::storageKey(std::string_view canvasId) {
    return std::string(storedKeys::canvasArchivePrefix) + std::string(canvasId);
}

// A covered screen's canvas is in its archive already (it went there when the screen was
// covered): archiving its empty canvas again would lose it, and restoring it again would show
// it twice, so archive and restore alternate.
void FreeFormCanvasArchive::archive(const platform::ui::ScrollView& canvas, const std::string& canvasId) {
    if (!onScreen_) {
        return;
    }
    const auto content = canvas.contentSize();
    auto container =
        std::make_shared<platform::ui::View>(platform::graphics::Rect{0, 0, content.width, content.height});
    for (const auto& decoration : decorations(canvas)) {
        container->addSubview(decoration);
    }
    onScreen_ = false;
    auto archive = platform::KeyedArchiver::archivedData(*container);
    if (archive == restoredArchive_) {
        return;
    }
    if (keepStoredArchive_) {
        platform::consoleLine("The canvas of \"" + canvasId +
                              "\" is not stored: its archive holds what could not be restored");
        return;
    }
    platform::UserDefaults::standard().set(storageKey(canvasId), std::move(archive));
}

void FreeFormCanvasArchive::restore(platform::ui::ScrollView& canvas, const std::string& canvasId,
                                    const std::shared_ptr<platform::ui::TextViewDelegate>& boxes) {
    if (onScreen_) {
        return;
    }
    onScreen_ = true;
    const auto content = canvas.contentSize();
    const auto restored = VelkArchiver::unarchiveView(storageKey(canvasId), canvasId);
    keepStoredArchive_ = restored.onlyCopy;
    // An archive that could not be read leaves the canvas empty, which is not written back over
    // it unless the user adds something.
    const auto container =
        restored.view ? restored.view : std::make_shared<platform::ui::View>(platform::graphics::Rect{});
    container->setFrame({0, 0, content.width, content.height});
    // As read: a decoration moved back within reach below is stored so when the canvas goes.
    restoredArchive_ = platform::KeyedArchiver::archivedData(*container);
    // Decorations may lie anywhere the user can see or scroll to.
    const auto shown = canvas.bounds().size;
    const platform::graphics::Size reach{std::max(content.width, shown.width),
                                         std::max(content.height, shown.height)};
    for (const auto& decoration : std::vector(container->subviews())) {
        if (auto* box = dynamic_cast<platform::ui::TextView*>(decoration.get())) {
            box->setDelegate(boxes);
        }
        keepDecorationReachable(*decoration, reach);
        canvas.addSubview(decoration);
    }
}

void FreeFormCanvasArchive::erase(const std::string& canvasId) {
    platform::UserDefaults::standard().remove(storageKey(canvasId));
    keepStoredArchive_ = false;
}

} // namespace harrowmere
