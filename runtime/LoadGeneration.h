#pragma once

#include <memory>

namespace harrowmere {

// One configuration load, as it travels from the answer through the parse and the snippet
// fetches to the finish. When a newer load starts, the loader supersedes the older one, and
// every later step of the older load is dropped, so that two loads never merge into one
// model. Copies share the one state. Main thread only.
class LoadGeneration {
public:
    LoadGeneration() : superseded_(std::make_shared<bool>(false)) {}

    void supersede() { *superseded_ = true; }
    bool isCurrent() const { return !*superseded_; }

private:
    std::shared_ptr<bool> superseded_;
};

} // namespace harrowmere
