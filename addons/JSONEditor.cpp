/*
 * Shows the shared JSON tree as text and, on saving, turns the text back into both the file and
 * the tree. The explorer coordinator holds the tree, and the file manager names the file. Saving
 * runs in a fixed order: parse, write, replace the tree, go back to the initial screen, clean up.
 * A failed parse or write stops it there, with the text still in the box. connectSaveButton has to
 * run before the view loads, because viewDidLoad records the bar buttons that are put back later.
 */
#include "addons/JSONEditor.h"

#include "addons/EditableJson.h"
#include "addons/VelkFileManager.h"
#include "addons/VelkJSONExplorer.h"
#include "foundation/VelkAlertView.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/ReadableColor.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/NavigationItem.h"

#include <charconv>

namespace harrowmere {
namespace {

// The scene's constraints: the text fills the view.
class EditorSceneView : public platform::ui::View {
public:
    using View::View;
    std::shared_ptr<platform::ui::TextView> text = std::make_shared<platform::ui::TextView>();

    void layoutSubviews() override {
        View::layoutSubviews();
        text->setFrame(bounds());
    }
};

} // namespace

void JSONEditor::loadView() {
    auto scene = std::make_shared<EditorSceneView>(platform::ui::Screen::main().bounds());
    scene->text->setFont(platform::graphics::Font::named("Menlo", 14));
    scene->addSubview(scene->text);
    jsonEditingBox = scene->text;
    setView(scene);
    auto item = std::make_shared<VelkScreen>();
    item->jsonVars = VelkFileManager::shared().jsonVars;
    setScreenData(std::move(item));
}

void JSONEditor::connectSaveButton() {
    // The editor owns the button and the button keeps this action, so the action holds the editor
    // weakly to avoid a cycle.
    saveButton = std::make_shared<platform::ui::BarButtonItem>(
        platform::ui::SystemItem::Save, [weakSelf = platform::weakFrom(*this)](platform::ui::BarButtonItem&) {
            if (const auto editor = weakSelf.lock()) {
                editor->saveTapped();
            }
        });
    saveButton->setTintColor(VelkFileManager::shared().textColor.value_or(platform::graphics::colors::white));
    auto items = navigationItem()->rightBarButtonItems();
    items.push_back(saveButton);
    navigationItem()->setRightBarButtonItems(std::move(items));
}

void JSONEditor::viewDidLoad() {
    // Recorded before the base class runs, so that the list holds only the editor's own buttons
    // when it is put back.
    ownBarButtons_ = navigationItem()->rightBarButtonItems();
    VelkViewController::viewDidLoad();
    navigationItem()->setRightBarButtonItems(ownBarButtons_);
    const auto& files = VelkFileManager::shared();
    if (files.textColor) {
        jsonEditingBox->setTextColor(*files.textColor);
    }
    if (const auto& tree = VelkJSONExplorer::shared()->jsonObject) {
        // Indents by two and leaves non-ASCII characters as they are. With the replace handler,
        // invalid UTF-8 in a string becomes the replacement character; the default handler would
        // throw.
        jsonEditingBox->setText(tree->dump(2, ' ', false, EditableJson::error_handler_t::replace));
    }
    setTitle(files.currentDir().lastPathComponent());
}

void JSONEditor::viewWillAppear(bool /*animated*/) {
    if (const auto navigation = navigationController()) {
        saveButton->setTintColor(platform::graphics::readableOn(
            navigation->navigationBar()->fillColor(),
            VelkFileManager::shared().textColor.value_or(platform::graphics::colors::white)));
    }
}

void JSONEditor::viewDidAppear(bool animated) {
    VelkViewController::viewDidAppear(animated);
    navigationItem()->setRightBarButtonItems(ownBarButtons_);
}

void JSONEditor::swapViewControllers() {
    if (const auto navigation = navigationController()) {
        VelkJSONExplorer::shared()->swapViewControllersUsingNavigationController(*navigation);
    }
}

void JSONEditor::saveTapped() {
    const std::string text = jsonEditingBox->text();
    auto parsed = parseEditableJson(text);
    if (!parsed) {
        VelkAlertView::make(parsed.error().message(), std::nullopt)->show();
        moveCursorToErrorPosition(parsed.error().message());
        platform::consoleLine(parsed.error().message());
        platform::consoleLine("Valid JSON: false");
        return;
    }
    platform::consoleLine("Valid JSON: true");
    const auto& files = VelkFileManager::shared();
    // The text is written as typed, not dumped again from the parsed tree, so the user's own
    // layout and spacing are kept.
    if (const auto written = platform::writeFileAtomically(pathOf(files.currentDir()), text); !written) {
        VelkAlertView::make("Error saving file", std::nullopt)->show();
        platform::consoleLine(written.error().message());
        return;
    }
    const auto coordinator = VelkJSONExplorer::shared();
    // The tree changes only after the write has succeeded, so a failed save leaves the explorers
    // with the tree they had.
    coordinator->jsonObject = std::make_shared<EditableJson>(std::move(parsed).value());
    const auto initial = coordinator->initialViewController.lock();
    // If the initial screen is gone, the editor stays up, but the clean-up below still runs.
    if (const auto navigation = navigationController(); navigation && initial) {
        navigation->popToViewController(initial, true);
    }
    coordinator->cleanUp();
}

void JSONEditor::moveCursorToErrorPosition(const std::string& message) {
    const auto first = message.find_first_of("0123456789");
    if (first == std::string::npos) {
        return;
    }
    const auto last = message.find_last_of("0123456789");
    std::size_t offset = 0;
    const char* end = message.data() + last + 1;
    if (const auto [rest, error] = std::from_chars(message.data() + first, end, offset);
        error != std::errc() || rest != end) {
        return;
    }
    // The offset must name an existing character: a text of 10 characters accepts 0 to 9. The
    // selection has length 0, so it is just a cursor.
    if (offset < platform::ui::characterCount(jsonEditingBox->text())) {
        jsonEditingBox->setSelectedRange({offset, 0});
    }
}

} // namespace harrowmere
