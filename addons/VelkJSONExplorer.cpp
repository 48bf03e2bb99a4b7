/*
 * Opens a JSON file as one shared tree, shows it through explorer screens or a text editor, and
 * saves it when the user leaves them. Opening loads the tree and builds an explorer on its root;
 * deeper explorers point into the same tree through node references. As a navigation delegate, the
 * coordinator compares the previous screen with the incoming one in willShow, and a step from an
 * editing screen to any other triggers cleanUp. That call writes the tree and clears the state for
 * the next file.
 */
#include "addons/VelkJSONExplorer.h"

#include "addons/JSONEditor.h"
#include "addons/JsonEditingLayouts.h"
#include "addons/VelkAddOnJSONExplorers.h"
#include "addons/VelkFileManager.h"
#include "foundation/VelkAlertView.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ProcessState.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationItem.h"

namespace harrowmere {
namespace {

// A null controller gives false, since both casts yield null; an expired previous screen therefore
// never counts as leaving the editor.
bool isEditingScreen(const std::shared_ptr<platform::ui::ViewController>& controller) {
    return std::dynamic_pointer_cast<VelkJSONExplorerViewController>(controller) != nullptr ||
           std::dynamic_pointer_cast<JSONEditor>(controller) != nullptr;
}

std::shared_ptr<platform::ui::BarButtonItem>
composeButton(const std::shared_ptr<platform::ui::ViewController>& target) {
    return std::make_shared<platform::ui::BarButtonItem>(
        platform::ui::SystemItem::Compose,
        [weakTarget = std::weak_ptr(target)](platform::ui::BarButtonItem&) {
            const auto controller = weakTarget.lock();
            if (const auto explorer = std::dynamic_pointer_cast<VelkJSONExplorerViewController>(controller)) {
                explorer->swapViewControllers();
            } else if (const auto editor = std::dynamic_pointer_cast<JSONEditor>(controller)) {
                editor->swapViewControllers();
            }
        });
}

} // namespace

const std::shared_ptr<VelkJSONExplorer>& VelkJSONExplorer::shared() {
    return platform::ProcessState::current().member<std::shared_ptr<VelkJSONExplorer>>(
        [] { return new std::shared_ptr<VelkJSONExplorer>(std::make_shared<VelkJSONExplorer>()); });
}

std::shared_ptr<VelkJSONExplorerViewController>
VelkJSONExplorer::initExplorerAndGetViewControllerForJSONFileAtURL(
    const platform::Url& url, const std::shared_ptr<platform::ui::ViewController>& initial) {
    fileURL = url;
    // The old tree must go first: setJSONObject leaves the member untouched on failure, and the
    // previous file's tree would otherwise pass for this one's.
    jsonObject.reset();
    setJSONObject();
    if (jsonObject == nullptr) {
        return nullptr;
    }
    // The empty pointer addresses the root of the tree.
    auto controller = getViewControllerForJSONObject(JsonNodeRef{jsonObject, EditableJson::json_pointer()});
    if (controller == nullptr) {
        // A file holding just 5 parses but has no explorer. Dropping its tree leaves cleanUp with
        // nothing to write.
        jsonObject.reset();
        return nullptr;
    }
    controller->setTitle(url.lastPathComponent());
    initialViewController = initial;
    return controller;
}

void VelkJSONExplorer::setJSONObject() {
    const auto& files = VelkFileManager::shared();
    const auto data = fileURL ? files.readData(*fileURL) : std::nullopt;
    if (!data) {
        return;
    }
    if (auto value = VelkFileManager::jsonObject(*data)) {
        jsonObject = std::make_shared<EditableJson>(std::move(*value));
    }
}

std::shared_ptr<VelkJSONExplorerViewController>
VelkJSONExplorer::getViewControllerForJSONObject(const JsonNodeRef& node) {
    const auto* value = node.resolve();
    if (value == nullptr || !(value->is_object() || value->is_array())) {
        return nullptr;
    }
    // Both layouts must start with a VelkJSONExplorerViewController, as the cast result is used at
    // once.
    auto controller = std::dynamic_pointer_cast<VelkJSONExplorerViewController>(
        platform::ui::LayoutRegistry::shared().instantiateInitialViewController(
            value->is_object() ? dictionaryExplorerStoryboard : arrayExplorerStoryboard));
    controller->container = node;
    auto items = controller->navigationItem()->rightBarButtonItems();
    items.push_back(composeButton(controller));
    controller->navigationItem()->setRightBarButtonItems(std::move(items));
    return controller;
}

// The top screen is replaced in one change of the stack, so that the navigation rule sees the
// incoming screen only and never a moment without an editing screen on top.
void VelkJSONExplorer::swapViewControllersUsingNavigationController(
    platform::ui::NavigationController& navigation) {
    auto stack = navigation.viewControllers();
    if (stack.empty()) {
        return;
    }
    const auto top = stack.back();
    std::shared_ptr<platform::ui::ViewController> incoming;
    // Going from the text editor takes back the explorer set aside earlier and empties the slot.
    // Going the other way makes a new editor and stores the explorer, which would otherwise lose
    // its owner when it leaves the stack.
    if (std::dynamic_pointer_cast<JSONEditor>(top) != nullptr) {
        incoming = std::move(swappedViewController);
    } else {
        incoming =
            platform::ui::LayoutRegistry::shared().instantiateInitialViewController(jsonEditorStoryboard);
        swappedViewController = top;
    }
    if (incoming == nullptr) {
        return;
    }
    auto items = incoming->navigationItem()->rightBarButtonItems();
    // The item count decides whether the compose button is added: a screen with two or more items
    // is left alone, so one that is swapped in repeatedly doesn't collect buttons.
    if (items.size() < 2) {
        items.insert(items.begin(), composeButton(incoming));
        incoming->navigationItem()->setRightBarButtonItems(std::move(items));
    }
    stack.back() = incoming;
    navigation.setViewControllers(std::move(stack), false);
}

void VelkJSONExplorer::willShow(platform::ui::NavigationController& navigation,
                                const std::shared_ptr<platform::ui::ViewController>& controller,
                                bool animated) {
    if (const auto forwarded = navigationDelegate.lock()) {
        forwarded->willShow(navigation, controller, animated);
    }
    // Moving between explorers, or between explorer and text editor, only updates the previous
    // screen. Going from an explorer back to the browser meets both conditions and saves.
    if (isEditingScreen(previousViewController.lock()) && !isEditingScreen(controller)) {
        cleanUp();
        return;
    }
    previousViewController = controller;
}

void VelkJSONExplorer::didShow(platform::ui::NavigationController& navigation,
                               const std::shared_ptr<platform::ui::ViewController>& controller,
                               bool animated) {
    if (const auto forwarded = navigationDelegate.lock()) {
        forwarded->didShow(navigation, controller, animated);
    }
}

void VelkJSONExplorer::cleanUp() {
    // A null tree means that no file is open, so a repeated call neither writes nor moves the
    // current folder up twice.
    if (jsonObject == nullptr) {
        return;
    }
    auto saving = VelkAlertView::make("Saving JSON...", "", VelkAlertView::Actions{});
    saving->show();
    platform::Result<void> written;
    if (fileURL) {
        // The dump is compact, on one line, and invalid UTF-8 is replaced instead of throwing, so
        // one bad string can't stop the save.
        written = platform::writeFileAtomically(
            pathOf(*fileURL), jsonObject->dump(-1, ' ', false, EditableJson::error_handler_t::replace));
    }
    saving->dismiss(0, true);
    if (!written) {
        // The file keeps its previous contents; the user learns why before going on.
        VelkAlertView::make("Saving JSON...", written.error().message())->show();
    }
    // While an editor is open the current folder is the file's own path, so one step up returns to
    // the folder being browsed. This happens even after a failed write, and the edits in memory
    // are then dropped with the tree.
    VelkFileManager::shared().deleteLastPathComponentOfCurrentDir();
    jsonObject.reset();
    previousViewController.reset();
    swappedViewController.reset();
    initialViewController.reset();
    fileURL.reset();
}

} // namespace harrowmere
