#include "foundation/ScreenshotShare.h"

#include "foundation/VelkViewController.h"
#include "foundation/ViewExtensions.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "runtime/VelkHelper.h"

#include <memory>
#include <utility>

namespace harrowmere {

namespace ui = platform::ui;

void shareScreenshot(VelkViewController& screen, std::function<void()> finished) {
    const auto view = screen.view();
    const auto picture = takeScreenshotOfView(*view, *view);
    if (!picture) {
        return;
    }
    auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<ui::ActivityItem>{*picture});
    sheet->setCompletionWithItemsHandler([finished = std::move(finished)](const auto&, bool) {
        if (finished) {
            finished();
        }
    });
    auto anchor =
        std::make_shared<ui::View>(platform::graphics::Rect(view->bounds().width() - 50, 0, 50, 50));
    if (VelkHelper::isIpad()) {
        view->addSubview(anchor);
        auto& popover = sheet->popoverPresentationController();
        popover.sourceView = anchor;
        popover.sourceRect = anchor->bounds();
    }
    screen.present(sheet, true, [anchor] { anchor->removeFromSuperview(); });
}

} // namespace harrowmere
