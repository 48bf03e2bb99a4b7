#include "platform/kits/ScriptContext.h"

#include <duktape.h>
#include <random>

namespace platform::kits {
namespace {

duk_ret_t entropyRandom(duk_context* context) {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    duk_push_number(context, std::uniform_real_distribution<double>(0.0, 1.0)(engine));
    return 1;
}

std::string errorText(duk_context* context) {
    std::string text = duk_safe_to_string(context, -1);
    duk_pop(context);
    return text;
}

} // namespace

ScriptContext::ScriptContext() : context_(duk_create_heap_default()) {
    if (context_ == nullptr) {
        return;
    }
    duk_get_global_string(context_, "Math");
    duk_push_c_function(context_, entropyRandom, 0);
    duk_put_prop_string(context_, -2, "random");
    duk_pop(context_);
}

ScriptContext::~ScriptContext() {
    if (context_ != nullptr) {
        duk_destroy_heap(context_);
    }
}

Result<void> ScriptContext::evaluate(std::string_view script) {
    if (context_ == nullptr) {
        return Error{"The script engine could not start."};
    }
    if (duk_peval_lstring(context_, script.data(), script.size()) != 0) {
        return Error{errorText(context_)};
    }
    duk_pop(context_);
    return {};
}

Result<std::string> ScriptContext::callFunction(std::string_view name) {
    if (context_ == nullptr) {
        return Error{"The script engine could not start."};
    }
    const std::string key(name);
    if (!duk_get_global_string(context_, key.c_str()) || !duk_is_function(context_, -1)) {
        duk_pop(context_);
        return Error{"The script defines no function " + key + "."};
    }
    if (duk_pcall(context_, 0) != DUK_EXEC_SUCCESS) {
        return Error{errorText(context_)};
    }
    std::string result = duk_safe_to_string(context_, -1);
    duk_pop(context_);
    return result;
}

} // namespace platform::kits
