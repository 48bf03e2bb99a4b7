#include "platform/kits/VRVideoView.h"

#include "platform/av/MediaModule.h"
#include "platform/av/MovieSound.h"
#include "platform/av/RemoteMedia.h"
#include "platform/av/VideoFrameImage.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/events/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace platform::kits {
namespace {

constexpr double tickSeconds = 1.0 / 30;
// A video with more pictures than this is measured by its first ones only.
constexpr int longestMeasuredVideo = 100000;

// The rows of `picture` that hold one eye's sphere: a stereo picture holds the left eye's above
// the right eye's; a mono one is both eyes' sphere.
struct EyeRows {
    int top = 0;
    int height = 0;
};

EyeRows eyeRows(const graphics::Image& picture, VRVideoType type, bool rightEye) {
    const int height = picture.pixelHeight();
    if (type != VRVideoType::stereoOverUnder || height < 2) {
        return {0, height};
    }
    return {rightEye ? height / 2 : 0, height / 2};
}

// The last picture's time plus as long as the picture before it lasted.
double measureDuration(av::VideoFileReader& reader) {
    double last = 0;
    double interval = 0.1;
    bool any = false;
    for (int count = 0; count < longestMeasuredVideo; ++count) {
        auto frame = reader.nextFrame();
        if (!frame) {
            break;
        }
        if (any && frame->time > last) {
            interval = frame->time - last;
        }
        last = frame->time;
        any = true;
    }
    return any ? last + interval : 0;
}

void removeFile(const std::optional<std::filesystem::path>& file) {
    if (file) {
        std::error_code ignored;
        std::filesystem::remove(*file, ignored);
    }
}

} // namespace

struct VRVideoView::DelegateSlot {
    std::shared_ptr<VRVideoViewDelegate> lock() {
        const std::lock_guard guard(mutex);
        return delegate.lock();
    }
    std::mutex mutex;
    std::weak_ptr<VRVideoViewDelegate> delegate;
};

namespace {

// Tells the delegate on the worker thread; the view and the delegate are let go of on the main
// loop, so that neither ends its life off the main thread.
template <class Slot>
void report(const std::weak_ptr<VRVideoView>& weakView, const std::shared_ptr<Slot>& slot,
            const std::function<void(VRVideoViewDelegate&, VRVideoView&)>& call) {
    auto view = weakView.lock();
    auto delegate = slot->lock();
    if (view && delegate) {
        call(*delegate, *view);
    }
    RunLoop::main().post([view = std::move(view), delegate = std::move(delegate)] {});
}

} // namespace

struct VRVideoView::Loaded {
    std::shared_ptr<av::VideoFileReader> reader;
    std::optional<graphics::Image> picture;
    double time = 0;
    bool atEnd = true;
    double duration = 0;
    std::shared_ptr<av::MovieSound> sound;
};

VRVideoView::VRVideoView(const graphics::Rect& frame)
    : ui::View(frame), delegate_(std::make_shared<DelegateSlot>()) {
    setBackgroundColor(graphics::colors::black);
    setClipsToBounds(true);
}

// A view hands itself to its recognisers, which it cannot do while it is being made.
void VRVideoView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    if (!panInstalled_) {
        panInstalled_ = true;
        addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>(
            [this](ui::GestureRecognizer& recognizer) { panned(recognizer); }));
    }
}

std::shared_ptr<VRVideoViewDelegate> VRVideoView::delegate() const {
    return delegate_->lock();
}

void VRVideoView::setDelegate(std::weak_ptr<VRVideoViewDelegate> delegate) {
    const std::lock_guard guard(delegate_->mutex);
    delegate_->delegate = std::move(delegate);
}

VRVideoView::~VRVideoView() {
    removeFile(downloaded_);
}

std::shared_ptr<VRVideoView> VRVideoView::self() {
    return platform::sharedFrom(*this);
}

void VRVideoView::showModeButton(std::shared_ptr<ui::Button>& button, bool show, const char* identifier,
                                 VRDisplayMode mode) {
    if (show == (button != nullptr)) {
        return;
    }
    if (!show) {
        button->removeFromSuperview();
        button.reset();
        return;
    }
    button = std::make_shared<ui::Button>(ui::ButtonType::System);
    button->setTitle(identifier, ui::controlState::Normal);
    button->setAccessibilityIdentifier(identifier);
    button->setTintColor(graphics::colors::white);
    button->addAction(ui::controlEvent::TouchUpInside, [this, mode](ui::Control&) {
        setDisplayMode(displayMode_ == mode ? VRDisplayMode::embedded : mode);
    });
    addSubview(button);
    setNeedsLayout();
}

void VRVideoView::setEnableCardboardButton(bool enable) {
    showModeButton(cardboardButton_, enable, "Viewer mode", VRDisplayMode::cardboardVR);
}

void VRVideoView::setEnableFullscreenButton(bool enable) {
    showModeButton(fullscreenButton_, enable, "Full screen", VRDisplayMode::fullscreen);
}

void VRVideoView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    if (fullscreenButton_) {
        fullscreenButton_->setFrame({8, size.height - 44, 100, 36});
    }
    if (cardboardButton_) {
        cardboardButton_->setFrame({size.width - 108, size.height - 44, 100, 36});
    }
    showViewport();
}

void VRVideoView::load(const Url& url, VRVideoType type) {
    const std::uint64_t generation = ++generation_;
    url_ = url;
    type_ = type;
    reader_.reset();
    nextPicture_.reset();
    shownPicture_.reset();
    layer().setContents(std::nullopt);
    busy_ = false;
    pendingSeek_.reset();
    duration_ = 0;
    position_ = 0;
    sound_.reset();
    if (url.isFileUrl()) {
        if (const auto path = url.filePath()) {
            open(*path, generation);
        }
        return;
    }
    if (!av::isRemoteMedia(url)) {
        consoleLine("VRVideoView: " + url.absoluteString() + " is neither a file nor an http(s) address");
        return;
    }
    auto request = net::HttpRequest::get(url);
    request.validateStatus = true;
    net::HttpClient::shared().download(
        std::move(request), {av::temporaryMediaDownloadPath("vr-video"), true, true},
        [weak = std::weak_ptr(self()), generation,
         address = url.absoluteString()](net::HttpResult<std::filesystem::path> result) {
            const auto view = weak.lock();
            if (!result.ok()) {
                consoleLine("VRVideoView: the download of " + address + " failed");
                return;
            }
            if (!view || view->generation_ != generation) {
                removeFile(result.value());
                return;
            }
            removeFile(view->downloaded_);
            view->downloaded_ = result.value();
            view->open(result.value(), generation);
        });
}

void VRVideoView::open(const std::filesystem::path& file, std::uint64_t generation) {
    file_ = file;
    busy_ = true;
    BackgroundQueue::global().async([weak = std::weak_ptr(self()), file, generation,
                                     source = url_ ? url_->absoluteString() : file.string()] {
        const av::MediaModule* media = av::MediaModule::shared();
        auto measuring = media ? media->openVideoFile(file) : Error{"the media module is missing"};
        auto playing = media ? media->openVideoFile(file) : Error{"the media module is missing"};
        if (!measuring || !playing) {
            consoleLine("VRVideoView: " + file.string() + " cannot be played: " +
                        (measuring ? playing.error().message() : measuring.error().message()));
            return;
        }
        auto loaded = std::make_shared<Loaded>();
        loaded->duration = measureDuration(**measuring);
        loaded->reader = std::move(playing).value();
        loaded->sound = av::MovieSound::decode(file, source);
        if (auto first = loaded->reader->nextFrame()) {
            loaded->time = first->time;
            loaded->picture = av::imageOf(std::move(*first));
            loaded->atEnd = false;
        }
        RunLoop::main().post([weak, loaded, generation] {
            if (const auto view = weak.lock()) {
                view->installed(loaded, generation);
            }
        });
    });
}

void VRVideoView::installed(std::shared_ptr<Loaded> loaded, std::uint64_t generation) {
    if (generation != generation_) {
        return;
    }
    busy_ = false;
    reader_ = std::move(loaded->reader);
    duration_ = loaded->duration;
    nextPicture_ = std::move(loaded->picture);
    nextTime_ = loaded->time;
    atEnd_ = loaded->atEnd;
    shownPicture_ = nextPicture_;
    showViewport();
    startedAt_ = RunLoop::main().now() - position_;
    sound_ = std::move(loaded->sound);
    if (playing_ && sound_) {
        sound_->playFrom(position_);
    }
    if (pendingSeek_) {
        runSeek(*std::exchange(pendingSeek_, std::nullopt));
    }
    // Reported once the content is in place, from a worker as the kit reports, so that a
    // delegate set just after load() hears of it too.
    BackgroundQueue::global().async([weak = std::weak_ptr(self()), delegate = delegate_] {
        report(weak, delegate, [](VRVideoViewDelegate& to, VRVideoView& view) { to.didLoadContent(view); });
    });
}

void VRVideoView::play() {
    if (playing_) {
        return;
    }
    playing_ = true;
    startedAt_ = RunLoop::main().now() - position_;
    if (sound_) {
        sound_->playFrom(position_);
    }
    if (!timer_) {
        timer_ = RunLoop::main().scheduleTimer(tickSeconds, true, [weak = std::weak_ptr(self())](Timer&) {
            if (const auto view = weak.lock()) {
                view->tick();
            }
        });
    }
}

void VRVideoView::pause() {
    playing_ = false;
    if (sound_) {
        sound_->stop();
    }
}

bool VRVideoView::isSoundPlaying() const {
    return sound_ && sound_->isPlaying();
}

void VRVideoView::tick() {
    if (!playing_ || !reader_ || busy_ || !nextPicture_) {
        return;
    }
    if (RunLoop::main().now() - startedAt_ < nextTime_) {
        return;
    }
    shownPicture_ = std::move(nextPicture_);
    nextPicture_.reset();
    position_ = nextTime_;
    showViewport();
    decodeNext(position_);
}

void VRVideoView::decodeNext(double shownPosition) {
    busy_ = true;
    BackgroundQueue::global().async([weak = std::weak_ptr(self()), delegate = delegate_, reader = reader_,
                                     generation = generation_, duration = duration_.load(), shownPosition] {
        auto frame = reader->nextFrame();
        const double position = frame ? shownPosition : std::max(duration, shownPosition);
        auto picture = frame ? av::imageOf(*frame) : std::nullopt;
        const double time = frame ? frame->time : 0;
        RunLoop::main().post(
            [weak, generation, picture = std::move(picture), time, ended = !frame]() mutable {
                const auto view = weak.lock();
                if (!view || view->generation_ != generation) {
                    return;
                }
                view->busy_ = false;
                view->atEnd_ = ended;
                view->nextPicture_ = std::move(picture);
                view->nextTime_ = time;
                if (view->pendingSeek_) {
                    view->runSeek(*std::exchange(view->pendingSeek_, std::nullopt));
                }
            });
        report(weak, delegate, [position](VRVideoViewDelegate& to, VRVideoView& view) {
            to.didUpdatePosition(view, position);
        });
    });
}

void VRVideoView::seekTo(double seconds) {
    if (busy_ || !reader_) {
        pendingSeek_ = seconds;
        return;
    }
    runSeek(seconds);
}

// The file read again from its start up to the picture due at `seconds`.
void VRVideoView::runSeek(double seconds) {
    if (!file_) {
        return;
    }
    busy_ = true;
    BackgroundQueue::global().async(
        [weak = std::weak_ptr(self()), file = *file_, generation = generation_, seconds] {
            const av::MediaModule* media = av::MediaModule::shared();
            auto opened = media ? media->openVideoFile(file) : Error{"the media module is missing"};
            auto loaded = std::make_shared<Loaded>();
            if (opened) {
                loaded->reader = std::move(opened).value();
                while (auto frame = loaded->reader->nextFrame()) {
                    if (frame->time + 1e-6 >= seconds) {
                        loaded->time = frame->time;
                        loaded->picture = av::imageOf(std::move(*frame));
                        loaded->atEnd = false;
                        break;
                    }
                }
            }
            RunLoop::main().post([weak, loaded, generation, seconds] {
                const auto view = weak.lock();
                if (!view || view->generation_ != generation) {
                    return;
                }
                view->busy_ = false;
                if (loaded->reader) {
                    view->reader_ = std::move(loaded->reader);
                }
                view->nextPicture_ = std::move(loaded->picture);
                view->nextTime_ = loaded->time;
                view->atEnd_ = loaded->atEnd;
                view->position_ = seconds;
                view->startedAt_ = RunLoop::main().now() - seconds;
                if (view->playing_ && view->sound_) {
                    view->sound_->playFrom(seconds);
                }
                if (view->pendingSeek_) {
                    view->runSeek(*std::exchange(view->pendingSeek_, std::nullopt));
                }
            });
        });
}

void VRVideoView::setViewDirection(double yaw, double pitch) {
    yaw_ = std::fmod(yaw, 360.0);
    if (yaw_ < 0) {
        yaw_ += 360;
    }
    pitch_ = std::clamp(pitch, -85.0, 85.0);
    showViewport();
}

void VRVideoView::panned(ui::GestureRecognizer& recognizer) {
    auto& pan = static_cast<ui::PanGestureRecognizer&>(recognizer);
    if (pan.state() == ui::GestureState::Began) {
        panStart_ = {yaw_, pitch_};
    }
    const double width = std::max(bounds().width(), 1.0);
    const auto translation = pan.translationIn(this);
    // Dragging the picture to the right turns the viewer to the left.
    setViewDirection(panStart_.x - translation.x * fieldOfViewDegrees / width,
                     panStart_.y + translation.y * fieldOfViewDegrees / width);
}

void VRVideoView::setDisplayMode(VRDisplayMode mode) {
    if (mode == displayMode_) {
        return;
    }
    if (displayMode_ == VRDisplayMode::fullscreen && embeddedFrame_) {
        setFrame(*std::exchange(embeddedFrame_, std::nullopt));
    }
    displayMode_ = mode;
    if (mode == VRDisplayMode::fullscreen) {
        embeddedFrame_ = frame();
        fillWindow();
    }
    showViewport();
}

// Full screen covers the whole window, whatever frame the view was given.
void VRVideoView::fillWindow() {
    const auto window = this->window();
    const auto parent = superview();
    if (!window || !parent) {
        return;
    }
    const auto covering = parent->convertRectFrom(window->bounds(), window.get());
    if (covering != frame()) {
        setFrame(covering);
    }
}

namespace {

// Where in the drawn pixels one view of the sphere goes: columns from `left`, `width` wide, in
// rows `stride` long.
struct Viewport {
    int left = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// A pinhole camera at the sphere's centre: each pixel's ray, turned by the pitch and the yaw,
// picks the picture's pixel at its longitude and latitude among the rows of one eye's sphere.
void drawSphere(const graphics::Image& picture, EyeRows rows, double yawDegrees, double pitchDegrees,
                const Viewport& viewport, std::vector<std::uint32_t>& pixels) {
    const auto& source = picture.premultipliedPixels();
    const int sourceWidth = picture.pixelWidth();
    const double pi = std::numbers::pi;
    const double halfWidth = std::tan(VRVideoView::fieldOfViewDegrees * pi / 360);
    const double halfHeight = halfWidth * viewport.height / viewport.width;
    const double yaw = yawDegrees * pi / 180;
    const double pitch = pitchDegrees * pi / 180;
    for (int y = 0; y < viewport.height; ++y) {
        const double rayY = (1 - 2 * (y + 0.5) / viewport.height) * halfHeight;
        for (int x = 0; x < viewport.width; ++x) {
            const double rayX = (2 * (x + 0.5) / viewport.width - 1) * halfWidth;
            const double length = std::sqrt(rayX * rayX + rayY * rayY + 1);
            const double dx = rayX / length;
            const double dy = rayY / length;
            const double dz = 1 / length;
            const double py = dy * std::cos(pitch) + dz * std::sin(pitch);
            const double pz = -dy * std::sin(pitch) + dz * std::cos(pitch);
            const double wx = dx * std::cos(yaw) + pz * std::sin(yaw);
            const double wz = -dx * std::sin(yaw) + pz * std::cos(yaw);
            const double longitude = std::atan2(wx, wz);
            const double latitude = std::asin(std::clamp(py, -1.0, 1.0));
            const int u =
                std::clamp(static_cast<int>((longitude / (2 * pi) + 0.5) * sourceWidth), 0, sourceWidth - 1);
            const int v = rows.top + std::clamp(static_cast<int>((0.5 - latitude / pi) * rows.height), 0,
                                                rows.height - 1);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(viewport.stride) +
                   static_cast<std::size_t>(viewport.left + x)] =
                source[static_cast<std::size_t>(v) * static_cast<std::size_t>(sourceWidth) +
                       static_cast<std::size_t>(u)];
        }
    }
}

} // namespace

// Drawn at half the screen's points. In viewer mode the left eye's view and the right eye's lie
// side by side, each half the width, for a headset's two lenses.
void VRVideoView::showViewport() {
    if (displayMode_ == VRDisplayMode::fullscreen) {
        fillWindow();
    }
    const auto size = bounds().size;
    if (!shownPicture_ || size.width < 1 || size.height < 1) {
        return;
    }
    const int width = std::max(1, static_cast<int>(std::ceil(size.width / 2)));
    const int height = std::max(1, static_cast<int>(std::ceil(size.height / 2)));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (displayMode_ == VRDisplayMode::cardboardVR && width >= 2) {
        const int half = width / 2;
        drawSphere(*shownPicture_, eyeRows(*shownPicture_, type_, false), yaw_, pitch_,
                   {0, half, height, width}, pixels);
        drawSphere(*shownPicture_, eyeRows(*shownPicture_, type_, true), yaw_, pitch_,
                   {half, width - half, height, width}, pixels);
    } else {
        drawSphere(*shownPicture_, eyeRows(*shownPicture_, type_, false), yaw_, pitch_,
                   {0, width, height, width}, pixels);
    }
    layer().setContents(graphics::Image::fromPremultipliedPixels(width, height, std::move(pixels), 0.5));
}

} // namespace platform::kits
