/*
 * Keeps one process-wide count; relaxed atomics lose no increments between threads but order no
 * other data.
 */
#include "platform/ui/views/DisplayChanges.h"

#include <atomic>

namespace platform::ui {
namespace {

std::atomic<std::uint64_t> changes = 0;

} // namespace

void noteDisplayChange() {
    changes.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t displayChangeCount() {
    return changes.load(std::memory_order_relaxed);
}

} // namespace platform::ui
