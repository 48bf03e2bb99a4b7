// What the workshop's JSON editor saves and the explorer opens: text parsed in its order; a
// tree that parses shows and saves as text that parses back to the same tree, and every member
// of every object is found by its key.

#include "addons/EditableJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void checkMembersAreFound(const harrowmere::EditableJson& value) {
    if (value.is_object()) {
        for (auto member = value.begin(); member != value.end(); ++member) {
            if (value.find(member.key()) != member) {
                std::abort();
            }
            checkMembersAreFound(member.value());
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            checkMembersAreFound(element);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto tree = harrowmere::parseEditableJson(text, platform::JsonTopLevel::fragmentsAllowed);
    if (!tree) {
        return 0;
    }
    checkMembersAreFound(*tree);
    using Json = harrowmere::EditableJson;
    for (const int indent : {2, -1}) {
        const auto again =
            harrowmere::parseEditableJson(tree->dump(indent, ' ', false, Json::error_handler_t::replace),
                                          platform::JsonTopLevel::fragmentsAllowed);
        if (!again || *again != *tree) {
            std::abort();
        }
    }
    return 0;
}
