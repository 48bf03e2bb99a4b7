#pragma once

#include "games/ProportionalView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/SegmentedControl.h"
#include "platform/ui/views/TextView.h"

#include <memory>
#include <string>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

class AddTruthOrDareDelegate {
public:
    // An entry has been stored.
    virtual void savedNewTruthOrDareWithTruthOrDareString(const std::string& text, bool truth) = 0;
    // The user left the form without saving.
    virtual void exitSavedNewTruthOrDare() = 0;

protected:
    ~AddTruthOrDareDelegate() = default;
};

// The form, from the layout "AddTruthOrDareView", in which users add a truth (segment 0) or a
// dare of their own. It never closes itself; its delegate removes it.
class AddTruthOrDareView : public ProportionalView {
public:
    static constexpr const char* nibName = "AddTruthOrDareView";
    static void registerLayout(platform::ui::LayoutRegistry& layouts);

    std::weak_ptr<platform::ui::SegmentedControl> truthOrDareSegment;
    std::weak_ptr<platform::ui::TextView> textView;
    std::weak_ptr<platform::ui::Button> saveButton;
    std::weak_ptr<AddTruthOrDareDelegate> delegate;

    // Stores the entry as typed, then tells the delegate.
    void save();
    void exit();
};

} // namespace harrowmere
