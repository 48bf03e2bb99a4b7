#pragma once

#include "platform/core/RunLoop.h"
#include "platform/core/Url.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/View.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

namespace platform::av {
class MovieSound;
class VideoFileReader;
} // namespace platform::av

namespace platform::kits {

class VRVideoView;

// Mono: the whole equirectangular picture is the sphere. Stereo: the picture holds the left
// eye's sphere above the right eye's; the view shows the left one, and in viewer mode each eye
// its own.
enum class VRVideoType { mono, stereoOverUnder };

// Embedded: in the view's frame. Full screen: over the whole window. Viewer (cardboard) mode: the
// two eyes' views side by side, for a head-mounted viewer.
enum class VRDisplayMode { embedded, fullscreen, cardboardVR };

// Both reports arrive on a worker thread.
class VRVideoViewDelegate {
public:
    // Once per finished load.
    virtual void didLoadContent(VRVideoView& view) = 0;
    // The position in seconds of the picture shown; the duration once the last one has been.
    virtual void didUpdatePosition(VRVideoView& view, double position) = 0;

protected:
    ~VRVideoViewDelegate() = default;
};

// Plays a 360-degree video (a file, or an http(s) address downloaded first) and shows the part
// of its sphere that lies ahead of the viewer, 90 degrees wide; a pan turns the viewer. The
// pictures and the sound (MovieSound) advance on the run loop's clock; decoding runs on the background queue,
// one step at a time. The viewer-mode and full-screen buttons switch the display mode on and off
// again. A video that cannot be played prints one console line and shows nothing. Made with
// std::make_shared.
class VRVideoView : public ui::View {
public:
    static constexpr double fieldOfViewDegrees = 90;

    explicit VRVideoView(const graphics::Rect& frame);
    ~VRVideoView() override;

    std::shared_ptr<VRVideoViewDelegate> delegate() const;
    // Also for reports of a load begun before.
    void setDelegate(std::weak_ptr<VRVideoViewDelegate> delegate);

    bool enableCardboardButton() const { return cardboardButton_ != nullptr; }
    void setEnableCardboardButton(bool enable);
    bool enableFullscreenButton() const { return fullscreenButton_ != nullptr; }
    void setEnableFullscreenButton(bool enable);
    VRDisplayMode displayMode() const { return displayMode_; }
    void setDisplayMode(VRDisplayMode mode);

    // Replaces what was loaded; playback waits for play().
    void load(const Url& url, VRVideoType type = VRVideoType::mono);
    void play();
    void pause();
    void seekTo(double seconds);
    // Seconds; 0 until a load has finished. Callable from any thread.
    double duration() const { return duration_.load(); }
    bool isPlaying() const { return playing_; }
    // Whether the video's sound is heard now, in step with its pictures.
    bool isSoundPlaying() const;
    VRVideoType videoType() const { return type_; }
    const std::optional<Url>& url() const { return url_; }

    // Where the viewer looks, in degrees: yaw round the vertical axis, pitch up (positive) and down.
    double yaw() const { return yaw_; }
    double pitch() const { return pitch_; }
    void setViewDirection(double yaw, double pitch);

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    struct Loaded;
    std::shared_ptr<VRVideoView> self();
    void open(const std::filesystem::path& file, std::uint64_t generation);
    void installed(std::shared_ptr<Loaded> loaded, std::uint64_t generation);
    void tick();
    void decodeNext(double shownPosition);
    void runSeek(double seconds);
    void showViewport();
    void fillWindow();
    void panned(ui::GestureRecognizer& recognizer);
    void showModeButton(std::shared_ptr<ui::Button>& button, bool show, const char* identifier,
                        VRDisplayMode mode);

    // Shared with the worker, which reads it when it reports.
    struct DelegateSlot;
    std::shared_ptr<DelegateSlot> delegate_;
    std::shared_ptr<ui::Button> cardboardButton_;
    std::shared_ptr<ui::Button> fullscreenButton_;
    VRDisplayMode displayMode_ = VRDisplayMode::embedded;
    // The frame to go back to from full screen.
    std::optional<graphics::Rect> embeddedFrame_;

    std::optional<Url> url_;
    VRVideoType type_ = VRVideoType::mono;
    std::uint64_t generation_ = 0;
    std::optional<std::filesystem::path> file_;
    std::optional<std::filesystem::path> downloaded_;
    std::shared_ptr<av::VideoFileReader> reader_;
    std::shared_ptr<av::MovieSound> sound_;
    std::optional<graphics::Image> shownPicture_;
    std::optional<graphics::Image> nextPicture_;
    double nextTime_ = 0;
    bool atEnd_ = false;
    bool busy_ = false;
    std::optional<double> pendingSeek_;
    // Read by the delegate's reports on the worker thread too.
    std::atomic<double> duration_ = 0;
    bool playing_ = false;
    // Run-loop time of the video's second 0.
    double startedAt_ = 0;
    double position_ = 0;
    ScheduledTimer timer_;
    double yaw_ = 0;
    double pitch_ = 0;
    graphics::Point panStart_;
    bool panInstalled_ = false;
};

} // namespace platform::kits
