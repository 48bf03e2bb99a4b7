/*
 * Carries out a segue by pushing its destination on the source's navigation controller or
 * presenting it from the source, animated in both cases.
 */
#include "platform/ui/controllers/StoryboardSegue.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"

namespace platform::ui {

StoryboardSegue::StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                                 std::shared_ptr<ViewController> destination, Kind kind)
    : identifier_(std::move(identifier)), source_(std::move(source)), destination_(std::move(destination)),
      kind_(kind) {}

void StoryboardSegue::perform() const {
    // Both kinds call through the source, so it must not be null; Present never looks for a
    // navigation controller.
    if (kind_ == Kind::Show) {
        if (const auto navigation = source_->navigationController()) {
            navigation->pushViewController(destination_, true);
            return;
        }
    }
    source_->present(destination_, true);
}

} // namespace platform::ui
