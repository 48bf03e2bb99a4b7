#pragma once

#include "platform/core/PropertyList.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TextView.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace harrowmere {

// A free-form screen's canvas kept across leaving, the background and restarts: the user's
// text boxes, pictures and drawings leave the canvas for one keyed archive per screen item in
// the standard user defaults, and come back from it.
//
// Archiving and restoring alternate: a canvas already archived is not archived again (a covered
// screen would store its empty canvas), nor restored twice. A canvas left as it was restored is
// not written back: another window may have stored a newer one meanwhile.
class FreeFormCanvasArchive {
public:
    // The user's text boxes, pictures and drawings on the canvas, back to front.
    static std::vector<std::shared_ptr<platform::ui::View>>
    decorations(const platform::ui::ScrollView& canvas);
    static bool isDecoration(const platform::ui::View& view);
    // "kUltimateHomeScreenArchiveKey: " and the canvas's name.
    static std::string storageKey(std::string_view canvasId);

    // The canvas's decorations are on screen, not in their archive.
    bool isOnScreen() const { return onScreen_; }
    // Moves the decorations off the canvas into the archive named `canvasId`.
    void archive(const platform::ui::ScrollView& canvas, const std::string& canvasId);
    // Puts the archived decorations back on the canvas, within the user's reach; restored text
    // boxes report to `boxes`.
    void restore(platform::ui::ScrollView& canvas, const std::string& canvasId,
                 const std::shared_ptr<platform::ui::TextViewDelegate>& boxes);
    // The user deleted the canvas: its archive goes, and the next archive is stored whatever the
    // stored one held.
    void erase(const std::string& canvasId);

private:
    bool onScreen_ = false;
    // The canvas's archive as it was restored.
    platform::Data restoredArchive_;
    // The stored archive holds what could not be restored and no copy of it could be set
    // aside: it is not replaced.
    bool keepStoredArchive_ = false;
};

} // namespace harrowmere
