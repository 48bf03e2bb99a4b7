#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/ScrollView.h"

#include <memory>
#include <vector>

namespace harrowmere {

class UltimateView;
class VelkViewController;

// The screens and videos a free-form screen shows in the rectangles of its placeholders, on
// its canvas.
class FreeFormEmbedding {
public:
    // Shows the screen the placeholder names in its rectangle, as a child screen of the host, or
    // plays the video of a video-call item there. An id that names an action embeds nothing and
    // runs nothing. The application's current screen stays the host.
    void embed(VelkViewController& host, platform::ui::ScrollView& canvas, const UltimateView& placeholder);
    // A host left without child controllers (after a full-screen ad) takes its embedded screens
    // back, in their order.
    void restoreChildren(platform::ui::ViewController& host) const;

    // The embedded screens, in the order they were embedded; video children are not listed.
    const std::vector<std::shared_ptr<platform::ui::ViewController>>& screens() const { return screens_; }

private:
    std::vector<std::shared_ptr<platform::ui::ViewController>> screens_;
};

} // namespace harrowmere
