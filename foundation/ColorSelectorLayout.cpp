#include "foundation/ColorSelectorLayout.h"

#include "foundation/VelkColorSelector.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/views/Toolbar.h"

namespace harrowmere {
namespace {

using platform::graphics::Rect;

// The scene's constraints: the bar along the top, and below the wheel's square (which the
// selector places itself) the slider, the indicator and the save button, centred.
class ColorSelectorSceneView : public platform::ui::View {
public:
    using View::View;

    std::shared_ptr<platform::ui::Toolbar> bar = std::make_shared<platform::ui::Toolbar>();
    std::shared_ptr<platform::ui::Slider> slider = std::make_shared<platform::ui::Slider>();
    std::shared_ptr<platform::ui::View> indicator = std::make_shared<platform::ui::View>();
    std::shared_ptr<platform::ui::Button> save =
        std::make_shared<platform::ui::Button>(platform::ui::ButtonType::System);

    void layoutSubviews() override {
        View::layoutSubviews();
        const double width = bounds().size.width;
        const double height = bounds().size.height;
        bar->setFrame({{0, 0}, {width, platform::ui::Toolbar::standardHeight}});
        const double belowWheel = 0.1 * height + 0.75 * width + 24;
        slider->setFrame({{20, belowWheel}, {width - 40, platform::ui::Slider::standardHeight}});
        const double indicatorTop = belowWheel + platform::ui::Slider::standardHeight + 16;
        indicator->setFrame({{width / 2 - 22, indicatorTop}, {44, 44}});
        save->setFrame({{width / 2 - 60, indicatorTop + 44 + 16}, {120, 44}});
    }
};

} // namespace

void loadColorSelectorScene(VelkColorSelector& selector) {
    auto scene = std::make_shared<ColorSelectorSceneView>(platform::ui::Screen::main().bounds());
    scene->setBackgroundColor(platform::graphics::colors::white);
    const auto weakSelector = platform::weakFrom(selector);

    auto dismiss = std::make_shared<platform::ui::BarButtonItem>(
        platform::ui::SystemItem::Cancel, [weakSelector](platform::ui::BarButtonItem&) {
            if (const auto target = weakSelector.lock()) {
                target->dismissTapped();
            }
        });
    scene->bar->setItems({dismiss});
    scene->slider->addAction(platform::ui::controlEvent::ValueChanged,
                             [weakSelector](platform::ui::Control&) {
                                 if (const auto target = weakSelector.lock()) {
                                     target->sliderUpdated();
                                 }
                             });
    scene->save->setTitle("Save", platform::ui::controlState::Normal);
    scene->save->addAction(platform::ui::controlEvent::TouchUpInside, [weakSelector](platform::ui::Control&) {
        if (const auto target = weakSelector.lock()) {
            target->saveTapped();
        }
    });
    for (const auto& control : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             scene->bar, scene->slider, scene->indicator, scene->save}) {
        scene->addSubview(control);
    }

    selector.setDismissButton(dismiss);
    selector.setBrightnessSlider(scene->slider);
    selector.setColorIndicator(scene->indicator);
    selector.setSaveButton(scene->save);
    selector.setView(scene);
}

void registerColorSelectorLayouts(platform::ui::LayoutRegistry& registry) {
    registry.registerScene(imageEditorStoryboard, colorSelectorScene,
                           [] { return std::make_shared<VelkColorSelector>(); });
    registry.registerSegue(imageEditorStoryboard, colorSelectSegue, colorSelectorScene,
                           platform::ui::StoryboardSegue::Kind::Present);
}

} // namespace harrowmere
