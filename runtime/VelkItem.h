#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/core/Object.h"
#include "platform/core/Url.h"
#include "platform/graphics/Color.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace harrowmere {

// An item's own JSON object. Items made from a configuration point into its one parsed
// document and share its ownership, so that no item copies its part of a large answer.
using JsonVars = std::shared_ptr<const platform::Json>;

// The object `member`, which lies inside `document`, kept alive by the document's owners.
inline JsonVars sharedMember(const std::shared_ptr<const platform::Json>& document,
                             const platform::Json& member) {
    return JsonVars(document, &member);
}

// A property value as access by name sees it: nothing (an absent optional, or absent
// `jsonVars`), a text, a colour, a URL or a JSON dictionary.
using ItemValue =
    std::variant<std::monostate, std::string, platform::graphics::Color, platform::Url, JsonVars>;

// The base record of every configuration entry: the application item, themes, tabs,
// screens, child items and actions.
class VelkItem : public platform::Object {
public:
    std::string itemId;
    std::string itemNickname;
    std::string loadScreenWithItemId;
    std::string itemType;
    std::string dataURL;
    // Absent or a JSON object.
    JsonVars jsonVars;

    // The item types that run as actions rather than open a screen.
    static const std::vector<std::string>& actionPlugins();
    // The action types that first give a full-screen ad its chance.
    static const std::vector<std::string>& displayIntActions();

    // Access by name. A name that is no property of the item gives nothing; a known property
    // without a value gives std::monostate.
    virtual std::optional<ItemValue> valueForKey(std::string_view key) const;
    // False, and nothing changes, for an unknown name or a value of the wrong kind (a text
    // property cannot be set to nothing; `jsonVars` takes only a dictionary or nothing).
    virtual bool setValueForKey(std::string_view key, ItemValue value);
};

} // namespace harrowmere
