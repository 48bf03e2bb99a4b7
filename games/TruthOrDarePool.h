#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// The truths (or the dares) not yet drawn in the current cycle. A draw takes a random entry out;
// the draw that finds the pool empty refills it first, and that draw avoids the entry shown
// last whenever the new cycle holds another text, so that no text shows twice in a row.
class TruthOrDarePool {
public:
    using Refill = std::function<std::vector<std::string>()>;

    explicit TruthOrDarePool(Refill refill) : refill_(std::move(refill)) {}

    const std::vector<std::string>& entries() const { return entries_; }
    // Joins the current cycle.
    void add(std::string entry) { entries_.push_back(std::move(entry)); }
    void add(std::vector<std::string> entries);

    // Nothing when the pool is still empty after its refill.
    std::optional<std::string> draw();

private:
    Refill refill_;
    std::vector<std::string> entries_;
    std::optional<std::string> lastShown_;
};

} // namespace harrowmere
