#pragma once

#include "runtime/VelkItem.h"

#include <memory>
#include <string>
#include <vector>

namespace harrowmere {

// The "truth" (or "dare") texts of the child items, in order; a child without one, or with a
// value that is no text, adds nothing.
std::vector<std::string> childEntries(const std::vector<std::shared_ptr<VelkItem>>& children, bool truth);

// Prints each child's truth and then its dare, "nothing" in place of a missing one.
void printChildEntries(const std::vector<std::shared_ptr<VelkItem>>& children);

} // namespace harrowmere
