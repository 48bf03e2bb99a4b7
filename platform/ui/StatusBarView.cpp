#include "platform/ui/StatusBarView.h"

namespace platform::ui {

// Never in the way of a touch: what lies under the strip stays tappable.
StatusBarView::StatusBarView() {
    setUserInteractionEnabled(false);
}

} // namespace platform::ui
