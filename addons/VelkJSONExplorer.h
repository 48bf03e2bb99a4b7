#pragma once

#include "addons/EditableJson.h"
#include "addons/JsonNodeRef.h"
#include "platform/core/Url.h"
#include "platform/ui/controllers/NavigationController.h"

#include <memory>
#include <optional>

namespace harrowmere {

class VelkJSONExplorerViewController;

// The one JSON file open in the workshop: it owns the tree that the explorers and the raw text
// editor edit, swaps the two faces, and writes the tree back when the navigation stack leaves
// the editing screens.
class VelkJSONExplorer final : public platform::ui::NavigationControllerDelegate,
                               public std::enable_shared_from_this<VelkJSONExplorer> {
public:
    static const std::shared_ptr<VelkJSONExplorer>& shared();

    // The tree's root; replaced whole by the raw text editor's save.
    std::shared_ptr<EditableJson> jsonObject;
    std::weak_ptr<platform::ui::ViewController> previousViewController;
    std::shared_ptr<platform::ui::ViewController> swappedViewController;
    std::weak_ptr<platform::ui::ViewController> initialViewController;
    std::optional<platform::Url> fileURL;
    // The navigation controller's own delegate, which goes on hearing every screen change while
    // the coordinator stands in its place.
    std::weak_ptr<platform::ui::NavigationControllerDelegate> navigationDelegate;

    // An explorer for the file's top-level object or array; nothing when the file cannot be
    // read or parsed, or holds something else.
    std::shared_ptr<VelkJSONExplorerViewController> initExplorerAndGetViewControllerForJSONFileAtURL(
        const platform::Url& url, const std::shared_ptr<platform::ui::ViewController>& initial);
    void setJSONObject();
    static std::shared_ptr<VelkJSONExplorerViewController>
    getViewControllerForJSONObject(const JsonNodeRef& node);
    void swapViewControllersUsingNavigationController(platform::ui::NavigationController& navigation);
    // Writes the tree to the file and closes it; a failed write is shown until dismissed.
    void cleanUp();

    void willShow(platform::ui::NavigationController& navigation,
                  const std::shared_ptr<platform::ui::ViewController>& controller, bool animated) override;
    void didShow(platform::ui::NavigationController& navigation,
                 const std::shared_ptr<platform::ui::ViewController>& controller, bool animated) override;
};

} // namespace harrowmere
