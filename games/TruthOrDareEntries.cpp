/*
 * Reads truth and dare texts from child items through itemText, either gathering one kind into a
 * list or printing both kinds to the console. Both functions dereference each pointer, so the list
 * must hold no null.
 */
#include "games/TruthOrDareEntries.h"

#include "foundation/ItemSettings.h"
#include "platform/core/ConsoleLog.h"

namespace harrowmere {

std::vector<std::string> childEntries(const std::vector<std::shared_ptr<VelkItem>>& children, bool truth) {
    std::vector<std::string> entries;
    for (const auto& child : children) {
        if (auto text = itemText(*child, truth ? "truth" : "dare")) {
            entries.push_back(std::move(*text));
        }
    }
    return entries;
}

void printChildEntries(const std::vector<std::shared_ptr<VelkItem>>& children) {
    for (const auto& child : children) {
        platform::consoleLine(itemText(*child, "truth").value_or("nothing"));
        platform::consoleLine(itemText(*child, "dare").value_or("nothing"));
    }
}

} // namespace harrowmere
