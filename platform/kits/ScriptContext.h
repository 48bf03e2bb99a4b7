#pragma once

#include "platform/core/Object.h"
#include "platform/core/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct duk_hthread;

namespace platform::kits {

// A JavaScript context of its own: scripts evaluated in it define global values that later
// calls read. Math.random draws from the system's entropy source rather than the engine's
// clock-seeded generator, so contexts made in the same instant never repeat each other.
class ScriptContext : public Object {
public:
    ScriptContext();
    ~ScriptContext() override;
    ScriptContext(const ScriptContext&) = delete;
    ScriptContext& operator=(const ScriptContext&) = delete;

    // Fails with the engine's error text.
    Result<void> evaluate(std::string_view script);
    // Calls the global function of that name with no arguments and gives its result's text
    // form; a missing name, a value that is not a function or a thrown error is a failure.
    Result<std::string> callFunction(std::string_view name);

private:
    duk_hthread* context_ = nullptr;
};

} // namespace platform::kits
