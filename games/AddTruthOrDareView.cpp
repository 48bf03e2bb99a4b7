#include "games/AddTruthOrDareView.h"

#include "games/LayoutLoading.h"
#include "games/UserTruthsOrDares.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

namespace ui = platform::ui;

void AddTruthOrDareView::registerLayout(ui::LayoutRegistry& layouts) {
    layouts.registerNib(nibName, [](const std::shared_ptr<platform::Object>&) {
        auto form = std::make_shared<AddTruthOrDareView>();
        form->setBackgroundColor(platform::graphics::colors::white);
        form->layer().setCornerRadius(8);
        auto segment = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"Truth", "Dare"});
        segment->setSelectedSegmentIndex(0);
        auto text = std::make_shared<ui::TextView>();
        text->setEditable(true);
        text->layer().setBorderWidth(1);
        text->layer().setBorderColor(platform::graphics::colors::lightGray);
        auto save = std::make_shared<ui::Button>(ui::ButtonType::System);
        save->setTitle("Save", ui::controlState::Normal);
        save->addTarget(form, &AddTruthOrDareView::save, ui::controlEvent::TouchUpInside);
        auto close = std::make_shared<ui::Button>(ui::ButtonType::System);
        close->setTitle("Cancel", ui::controlState::Normal);
        close->addTarget(form, &AddTruthOrDareView::exit, ui::controlEvent::TouchUpInside);
        form->place(segment, {0.1, 0.06, 0.8, 0.12});
        form->place(text, {0.06, 0.24, 0.88, 0.5});
        form->place(close, {0.06, 0.8, 0.4, 0.14});
        form->place(save, {0.54, 0.8, 0.4, 0.14});
        form->truthOrDareSegment = segment;
        form->textView = text;
        form->saveButton = save;
        return std::vector<std::shared_ptr<platform::Object>>{form};
    });
}

void AddTruthOrDareView::save() {
    const bool truth = connected(truthOrDareSegment, "truthOrDareSegment")->selectedSegmentIndex() == 0;
    const std::string text = connected(textView, "txtView")->text();
    UserTruthsOrDares::append({text, truth});
    if (const auto listener = delegate.lock()) {
        listener->savedNewTruthOrDareWithTruthOrDareString(text, truth);
    }
}

void AddTruthOrDareView::exit() {
    if (const auto listener = delegate.lock()) {
        listener->exitSavedNewTruthOrDare();
    }
}

} // namespace harrowmere
