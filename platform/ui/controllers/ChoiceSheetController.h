#pragma once

#include "platform/ui/controllers/AlertCardView.h"
#include "platform/ui/controllers/Answerable.h"
#include "platform/ui/controllers/PopoverPresentation.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// A presented sheet of buttons, one per choice, then "Cancel": the face of the share sheet and
// of the image picker. A popover next to its anchor on tablets.
class ChoiceSheetController : public ViewController, public Answerable {
public:
    static constexpr std::string_view cancelTitle = "Cancel";

    PopoverPresentation& popoverPresentationController() { return popover_; }

    std::vector<std::string> answerTitles() const override;
    bool answer(std::string_view title) override;

    void loadView() override;
    void viewWillAppear(bool animated) override;

protected:
    ChoiceSheetController();
    // A popover on tablets, laid over the screen on phones.
    static ModalPresentationStyle sheetPresentationStyle();

    // The titles of the choices, in the order of their buttons.
    virtual std::vector<std::string> choices() const = 0;
    // Whether the choice was taken; a sheet may refuse one (a picture that does not open).
    virtual bool choose(const std::string& choice) = 0;
    virtual void cancel() = 0;
    double presentationDuration() const override { return 0; }

private:
    PopoverPresentation popover_;
    std::shared_ptr<AlertCardView> card_;
};

} // namespace platform::ui
