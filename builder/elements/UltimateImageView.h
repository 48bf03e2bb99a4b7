#pragma once

#include "builder/elements/ElementProtocols.h"
#include "foundation/GIFImageView.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Url;
}

namespace harrowmere {

// The image view of image elements and of button pictures; it plays GIFs. Each load that an
// element factory starts on it is reported to the factory exactly once: at its first image
// (a GIF's first frame) or when it fails. So a view written many times never counts as many
// images, and a broken address never keeps the factory waiting.
class UltimateImageView : public GIFImageView {
public:
    using GIFImageView::GIFImageView;

    // The element's name as the first key set's image builder stores it.
    std::string name;
    // True once the view has shown its first GIF frame.
    bool initialSet = false;
    std::weak_ptr<UltimateImageProtocol> delegate;
    // The archived picture the view shows, when it shows one.
    std::optional<std::string> loadImageVariableName;
    // How often a GIF plays; none lets the loader choose (without end).
    std::optional<int> loopCount;

    void setImage(std::optional<platform::graphics::Image> image) override;

    // Starts a load whose end the delegate hears; `gif` passes the view's loop count.
    void loadReported(const platform::Url& url, bool gif);
    // Shows a picture file (an archived one), decoded off the main thread; with `reported`
    // the delegate hears when it is shown or cannot be read.
    void loadFile(const std::filesystem::path& file, bool reported);

private:
    void report();

    bool awaitingReport_ = false;
};

} // namespace harrowmere
