#pragma once

#include "foundation/VelkViewController.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationItem.h"
#include "platform/ui/views/TextView.h"

namespace harrowmere {

// The open JSON file, with the explorers' edits so far, as pretty-printed text that the user
// edits freely and saves once it parses. Styled like the add-on browser.
class JSONEditor : public VelkViewController {
public:
    std::shared_ptr<platform::ui::TextView> jsonEditingBox;
    std::shared_ptr<platform::ui::BarButtonItem> saveButton;

    // The layout's bar button, connected when the layout makes the editor.
    void connectSaveButton();
    void loadView() override;
    void viewDidLoad() override;
    // The navigation bar keeps the colours it has when the editor comes on screen; the save
    // button takes a colour that reads on it.
    void viewWillAppear(bool animated) override;
    // The screens' shared bar buttons (favourites) are put up on every screen; the editor's swap
    // and save buttons come back over them.
    void viewDidAppear(bool animated) override;

    void saveTapped();
    void swapViewControllers();
    // Puts the cursor at the offset that the parser's message names, when there is one.
    void moveCursorToErrorPosition(const std::string& message);

private:
    platform::ui::NavigationItem::Items ownBarButtons_;
};

} // namespace harrowmere
