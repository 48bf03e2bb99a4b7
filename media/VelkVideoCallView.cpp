/*
 * Assembles the call screen's view in code, registers it under a layout name and positions its
 * parts by the current size. The screen asks for the layout by that name, sets itself as delegate
 * and reaches the parts through weak members. A press on the button is passed to the delegate,
 * which decides what it means.
 */
#include "media/VelkVideoCallView.h"

#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

namespace ui = platform::ui;

void VelkVideoCallView::registerLayout(ui::LayoutRegistry& layouts) {
    // The new view must be first in the returned list, since VelkVideoCall stops with a fatal
    // error otherwise.
    layouts.registerNib(nibName, [](const std::shared_ptr<platform::Object>&) {
        auto call = std::make_shared<VelkVideoCallView>();
        call->setBackgroundColor(platform::graphics::colors::black);
        auto video = std::make_shared<ui::View>();
        auto camera = std::make_shared<ui::View>();
        camera->setBackgroundColor(platform::graphics::Color::fromWhite(0.2));
        camera->setClipsToBounds(true);
        camera->layer().setCornerRadius(8);
        auto label = std::make_shared<ui::Label>();
        label->setText("Calling\u2026");
        label->setTextColor(platform::graphics::colors::white);
        label->setTextAlignment(platform::graphics::TextAlignment::center);
        auto spinner =
            std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
        auto stop = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        stop->setTitle("End", ui::controlState::Normal);
        stop->setBackgroundColor(platform::graphics::colors::red);
        // Half of the side of 60 given in layoutSubviews, which makes the button a circle; change
        // both together.
        stop->layer().setCornerRadius(30);
        stop->addTarget(call, &VelkVideoCallView::stop, ui::controlEvent::TouchUpInside);
        // The video is added first and so lies beneath the rest. Being subviews also keeps the
        // parts alive, as the members set below are weak.
        for (const auto& part :
             std::initializer_list<std::shared_ptr<ui::View>>{video, camera, label, spinner, stop}) {
            call->addSubview(part);
        }
        call->videoView = video;
        call->cameraView = camera;
        call->loadingLabel = label;
        call->activityIndicator = spinner;
        call->stopButton = stop;
        return std::vector<std::shared_ptr<platform::Object>>{call};
    });
}

void VelkVideoCallView::stop() {
    if (const auto listener = delegate.lock()) {
        listener->stopRecording();
    }
}

// Parts already removed, such as the spinner and label once the video plays, fail their lock and
// are skipped.
void VelkVideoCallView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    if (const auto video = videoView.lock()) {
        video->setFrame(bounds());
    }
    if (const auto camera = cameraView.lock()) {
        // At a width of 400 the box starts at 256 and is 128 wide and about 171 high, a 3:4
        // portrait shape. That leaves 16 on the right, 4% of the width.
        camera->setFrame({size.width * 0.64, 16, size.width * 0.32, size.width * 0.32 * 4 / 3});
    }
    if (const auto label = loadingLabel.lock()) {
        label->setFrame({0, size.height / 2 + 30, size.width, 30});
    }
    if (const auto spinner = activityIndicator.lock()) {
        spinner->setFrame({size.width / 2 - 25, size.height / 2 - 25, 50, 50});
    }
    if (const auto stop = stopButton.lock()) {
        stop->setFrame({size.width / 2 - 30, size.height - 90, 60, 60});
    }
}

} // namespace harrowmere
