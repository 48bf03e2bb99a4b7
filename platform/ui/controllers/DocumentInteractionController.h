#pragma once

#include "platform/core/Object.h"
#include "platform/core/Url.h"
#include "platform/graphics/Geometry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class View;

// Offers a local file to other applications through the open-in menu. No other application
// runs here: offering copies the file into the person's downloads folder (PersonalFolders),
// prints where it went, lets the application open the copy, and records the offer for tests
// to read.
class DocumentInteractionController : public platform::Object {
public:
    enum class Menu { OpenIn, Options };
    struct Offer {
        std::filesystem::path file;
        std::filesystem::path outboxCopy;
        Menu menu = Menu::OpenIn;
        graphics::Rect rect;
    };

    DocumentInteractionController() = default;
    explicit DocumentInteractionController(std::optional<Url> url) : url_(std::move(url)) {}

    const std::optional<Url>& url() const { return url_; }
    void setUrl(std::optional<Url> url) { url_ = std::move(url); }

    // Whether the file was offered: false, with a console line, when the URL is not a file
    // that can be copied.
    bool presentOpenInMenu(const graphics::Rect& rect, const std::shared_ptr<View>& view, bool animated);
    bool presentOptionsMenu(const graphics::Rect& rect, const std::shared_ptr<View>& view, bool animated);

    const std::optional<Offer>& lastOffer() const { return lastOffer_; }
    // Every offer of the process, oldest first.
    static const std::vector<Offer>& offers();
    static std::filesystem::path outboxFolder();

private:
    bool offer(Menu menu, const graphics::Rect& rect);

    std::optional<Url> url_;
    std::optional<Offer> lastOffer_;
};

} // namespace platform::ui
