/*
 * Searches a view tree depth first for an exact label text, stopping at the first match.
 */
#include "tests/support/ShownLabels.h"

#include "platform/ui/views/Label.h"

#include <algorithm>

namespace testsupport {

bool showsLabel(const platform::ui::View& root, std::string_view text) {
    // A hidden view rules out its whole subtree, whatever its children say.
    if (root.isHidden()) {
        return false;
    }
    if (const auto* label = dynamic_cast<const platform::ui::Label*>(&root);
        label != nullptr && label->text() == text) {
        return true;
    }
    return std::ranges::any_of(root.subviews(),
                               [text](const auto& child) { return showsLabel(*child, text); });
}

} // namespace testsupport
