/*
 * Builds and runs a radio panel: a play/pause button, two labels and a strip of bars resized at
 * random ten times a second during playback. make creates the panel, xibSetup takes the views from
 * the registered layout and wires the button and the tap, and setAudioURLWithUrlString then
 * prepares a player. A button press goes to playPauseAudio, which either calls pause or fades the
 * button out before start begins the stream and the bar timer. The running flag ties these
 * together: the fade callbacks check it before they act, so a pause also cancels steps still to
 * come.
 */
#include "places/TopPoliceScannerAudioView.h"

#include "foundation/AssetImage.h"
#include "foundation/ImageExtensions.h"
#include "places/PlaceAddress.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FatalError.h"
#include "platform/core/Numbers.h"
#include "platform/core/Random.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/events/Animation.h"

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::Color;
using platform::graphics::Rect;

namespace {

constexpr Color barColor{0.12941177, 0.12941177, 0.12941177, 1};

// The layout's root: the panel takes its outlets from it.
class TopPoliceContent : public ui::View {
public:
    using View::View;
    std::shared_ptr<ui::Label> countyState = std::make_shared<ui::Label>();
    std::shared_ptr<ui::Label> codeMap = std::make_shared<ui::Label>();
    std::shared_ptr<ui::Button> playPause = std::make_shared<ui::Button>();
    std::shared_ptr<ui::View> animation = std::make_shared<ui::View>();

    // The frames follow the width, except that the bar area takes the height left below 156. At
    // the built size of 375 by 300 the button starts at x 147.5 and the bars get a height of 144;
    // a panel shorter than 156 gives them 0 rather than a negative height.
    void layoutSubviews() override {
        View::layoutSubviews();
        const auto size = bounds().size;
        countyState->setFrame({16, 12, size.width - 32, 28});
        codeMap->setFrame({16, 40, size.width - 32, 20});
        playPause->setFrame({size.width / 2 - 40, 66, 80, 80});
        animation->setFrame({0, 156, size.width, std::max(0.0, size.height - 156)});
    }
};

std::vector<std::shared_ptr<platform::Object>> buildTopPoliceView() {
    auto content = std::make_shared<TopPoliceContent>(Rect{0, 0, 375, 300});
    content->setBackgroundColor(Color{0.08, 0.09, 0.12, 1});
    content->countyState->setTextColor(platform::graphics::colors::white);
    content->countyState->setFont(platform::graphics::Font::boldSystemFont(20));
    content->countyState->setTextAlignment(platform::graphics::TextAlignment::center);
    content->codeMap->setText("Live police radio");
    content->codeMap->setTextColor(platform::graphics::colors::lightGray);
    content->codeMap->setTextAlignment(platform::graphics::TextAlignment::center);
    content->animation->setClipsToBounds(true);
    // Added back to front: the bar area goes in first, so the labels and the button lie above it.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             content->animation, content->countyState, content->codeMap, content->playPause}) {
        content->addSubview(view);
    }
    // Called by hand so that the button already has its 80 by 80 frame when composeButtonImage
    // measures it.
    content->layoutSubviews();
    return {content};
}

} // namespace

std::shared_ptr<TopPoliceScannerAudioView> TopPoliceScannerAudioView::make(const Rect& frame) {
    // Two steps are needed because xibSetup uses shared_from_this, which works once a shared_ptr
    // owns the panel and so not yet in the constructor. xibSetup must also come before the first
    // layout, since layoutSubviews needs view.
    auto panel = std::make_shared<TopPoliceScannerAudioView>(frame);
    panel->xibSetup();
    return panel;
}

std::weak_ptr<TopPoliceScannerAudioView> TopPoliceScannerAudioView::weakSelf() {
    return platform::weakFrom(*this);
}

std::shared_ptr<ui::View> TopPoliceScannerAudioView::loadViewFromNib() {
    const auto objects = ui::LayoutRegistry::shared().instantiateNib(nibName, shared_from_this());
    // An empty layout and a first object that is not a view both give null, which xibSetup turns
    // into a fatal error.
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<ui::View>(objects.front());
}

// Meant to run once per panel: a second call would append another 129 bars, while timerTick moves
// the first 129.
void TopPoliceScannerAudioView::xibSetup() {
    view = loadViewFromNib();
    const auto content = std::dynamic_pointer_cast<TopPoliceContent>(view);
    if (content == nullptr) {
        platform::fatalError("the layout TopPoliceView has no panel at its top");
    }
    countyStateLabel = content->countyState;
    codeMapLabel = content->codeMap;
    playPauseButton = content->playPause;
    animationView = content->animation;
    view->setFrame(bounds());
    addSubview(view);
    // The bars get no frame here; timerTick gives them one on its first run after start.
    for (int index = 0; index < barCount; ++index) {
        auto bar = std::make_shared<ui::View>();
        bar->setBackgroundColor(barColor);
        animationView->addSubview(bar);
        bars.push_back(std::move(bar));
    }
    // Created here, but attached in start and detached in pause, so a tap on the bars counts
    // during playback. The capture is weak because the panel owns the recognizer, and a strong one
    // would keep both alive for good.
    tapGesture =
        std::make_shared<ui::TapGestureRecognizer>([weak = weakSelf()](ui::GestureRecognizer& gesture) {
            if (const auto panel = weak.lock(); panel && gesture.state() == ui::GestureState::Recognized) {
                panel->showPauseButton();
            }
        });
    playPauseButton->addAction(ui::controlEvent::TouchUpInside, [weak = weakSelf()](ui::Control&) {
        if (const auto panel = weak.lock()) {
            panel->playPauseAudio();
        }
    });
    composeButtonImage();
}

void TopPoliceScannerAudioView::layoutSubviews() {
    View::layoutSubviews();
    // The layout's view stretches with the panel.
    view->setFrame(bounds());
}

void TopPoliceScannerAudioView::composeButtonImage() {
    // The artwork is drawn in proportion to the button. With a side of 80 the triangle covers x 24
    // to 64 and y 20 to 60, so its centre sits 4 to the right of the circle's. An image that can't
    // be loaded is left out and the rest is still drawn.
    const double side = playPauseButton->frame().size.width;
    auto canvas = platform::graphics::Canvas::create({side, side}, 1);
    if (!canvas) {
        return;
    }
    if (const auto circle = assetImage("blueCircle")) {
        canvas->drawImage(*circle, {0, 0, side, side});
    }
    const auto triangle = assetImage("playTri-1");
    if (const auto white = triangle ? colored(*triangle, platform::graphics::colors::white) : std::nullopt) {
        canvas->drawImage(*white, {0.3 * side, 0.25 * side, 0.5 * side, 0.5 * side});
    }
    playPauseButton->setImage(canvas->makeImage(), ui::controlState::Normal);
}

void TopPoliceScannerAudioView::setAudioURLWithUrlString(const std::string& urlString) {
    // Checked before the old player is touched, so unusable text leaves the present stream as it
    // was.
    const auto url = configuredAddress(urlString);
    if (!url) {
        return;
    }
    if (audioPlayer != nullptr) {
        audioPlayer->stop();
    }
    streamURL_ = url;
    audioPlayer = std::make_shared<platform::av::AudioStreamPlayer>();
    audioPlayer->delegate = weakSelf();
}

void TopPoliceScannerAudioView::playPauseAudio() {
    if (running) {
        pause();
        return;
    }
    // Set before the fade, not after it: a second press within the 0.2 s then takes the pause
    // branch, and the completion below finds running false and starts nothing.
    running = true;
    ui::animate(
        fadeDuration, [button = playPauseButton] { button->setAlpha(0); },
        [weak = weakSelf()](bool) {
            if (const auto panel = weak.lock(); panel && panel->running) {
                panel->start();
            }
        });
}

void TopPoliceScannerAudioView::start() {
    if (audioPlayer != nullptr && streamURL_) {
        // A paused player goes on with the stream it has; in other states play opens the address
        // afresh. Without a player or an address the bars still move, but no stream is started.
        if (audioPlayer->state() == platform::av::AudioPlayerState::paused) {
            audioPlayer->resume();
        } else {
            audioPlayer->play(*streamURL_);
        }
    }
    // The timer holds the panel weakly, so that it stops with its screen.
    timer = platform::RunLoop::main().scheduleTimer(barInterval, true, [weak = weakSelf()](platform::Timer&) {
        if (const auto panel = weak.lock()) {
            panel->timerTick();
        }
    });
    animationView->addGestureRecognizer(tapGesture);
}

// May run before start has, when a second press lands during the fade. Clearing running is what
// stops the callbacks still waiting on an animation.
void TopPoliceScannerAudioView::pause() {
    if (audioPlayer != nullptr) {
        audioPlayer->pause();
    }
    running = false;
    playPauseButton->setAlpha(1);
    stopTimers();
    animationView->removeGestureRecognizer(*tapGesture);
}

void TopPoliceScannerAudioView::stopTimers() {
    timer.reset();
    buttonTimer.reset();
}

void TopPoliceScannerAudioView::showPauseButton() {
    platform::consoleLine("show the play pause button");
    // An earlier countdown is dropped first, or it could fade the button soon after this tap. The
    // new one begins when the fade-in ends, so the button shows for about 3.2 s in all.
    buttonTimer.reset();
    ui::animate(
        fadeDuration, [button = playPauseButton] { button->setAlpha(1); },
        [weak = weakSelf()](bool) {
            const auto panel = weak.lock();
            // A pause during the fade-in leaves the button up, with no countdown to hide it.
            if (panel == nullptr || !panel->running) {
                return;
            }
            panel->buttonTimer =
                platform::RunLoop::main().scheduleTimer(buttonShownSeconds, false, [weak](platform::Timer&) {
                    if (const auto shown = weak.lock()) {
                        shown->fadePauseButtonOut();
                    }
                });
        });
}

void TopPoliceScannerAudioView::fadePauseButtonOut() {
    if (running) {
        ui::animate(fadeDuration, [button = playPauseButton] { button->setAlpha(0); });
    }
}

void TopPoliceScannerAudioView::timerTick() {
    // The panel's width is shared out evenly: 375 over 129 bars is about 2.9 each, and bar 10
    // starts at about 29.
    const double width = frame().size.width / barCount;
    // The level is told when it changes, not at every tick.
    const std::optional<double> volume = audioPlayer ? std::optional(audioPlayer->volume()) : std::nullopt;
    if (volume != printedVolume_ || !printedVolume_) {
        platform::consoleLine("audio volume: " +
                              (volume ? platform::numberText(*volume) : std::string("nil")));
        printedVolume_ = volume;
    }
    for (int index = 0; index < barCount; ++index) {
        const double height = animationView->frame().size.height;
        const int reduction = platform::Random::shared().uniform(largestHeightReduction + 1);
        // The top stays at 0 and the random reduction shortens the bar, so its lower edge is what
        // jumps.
        bars[static_cast<std::size_t>(index)]->setFrame({width * index, 0, width, height - reduction});
    }
}

void TopPoliceScannerAudioView::unexpectedError(platform::av::AudioStreamPlayer&,
                                                platform::av::AudioPlayerErrorCode code) {
    platform::logError(*this, "playPauseAudio:",
                       " The police stream could not be played (error " +
                           std::to_string(static_cast<int>(code)) + ")");
    // Bars jumping over silence would say the stream plays.
    pause();
}

// Has to run before the first make, because xibSetup asks the registry for this name. The builder
// returns new views on each call, so panels don't share them.
void registerTopPoliceView(ui::LayoutRegistry& registry) {
    registry.registerNib(TopPoliceScannerAudioView::nibName,
                         [](const std::shared_ptr<platform::Object>&) { return buildTopPoliceView(); });
}

} // namespace harrowmere
