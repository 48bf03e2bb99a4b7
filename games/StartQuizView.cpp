/*
 * Builds the start panel's layout in code and passes a tap on START to the delegate as
 * startQuizNow. registerLayout must have run before xibSetup, which loads the layout by the same
 * nibName.
 */
#include "games/StartQuizView.h"

#include "games/LayoutLoading.h"
#include "games/ProportionalView.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

namespace ui = platform::ui;

void StartQuizView::registerLayout(ui::LayoutRegistry& layouts) {
    layouts.registerNib(nibName, [](const std::shared_ptr<platform::Object>& owner) {
        const auto panel = layoutOwner<StartQuizView>(owner, nibName);
        auto content = std::make_shared<ProportionalView>();
        auto image = std::make_shared<ui::ImageView>();
        image->setContentMode(ui::ContentMode::scaleAspectFit);
        auto start = std::make_shared<ui::Button>();
        start->setTitle("START", ui::controlState::Normal);
        start->addTarget(panel, &StartQuizView::startClicked, ui::controlEvent::TouchUpInside);
        content->place(image, {0.1, 0.05, 0.8, 0.6});
        content->place(start, {0.2, 0.75, 0.6, 0.12});
        // These outlets are weak, so they keep neither view alive; the returned content has to.
        panel->startImage = image;
        panel->startButton = start;
        return std::vector<std::shared_ptr<platform::Object>>{content};
    });
}

void StartQuizView::xibSetup() {
    loadLayout(nibName);
}

void StartQuizView::startClicked() {
    // With no delegate, or one already gone, the tap does nothing.
    if (const auto listener = delegate.lock()) {
        listener->startQuizNow();
    }
}

} // namespace harrowmere
