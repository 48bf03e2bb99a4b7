#pragma once

#include "runtime/VelkItem.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace harrowmere {

// One property of an item class that access by name reaches: its name, how its value is read
// and how it is set. Each class lists its own properties once, in one table that both reading
// and setting use; the value conversions follow the member's type.
template <class Item> struct ItemProperty {
    std::string_view name;
    ItemValue (*read)(const Item&);
    // False, and nothing changes, for a value of the wrong kind.
    bool (*write)(Item&, ItemValue&);
};

namespace item_value {

ItemValue of(const std::string& text);
ItemValue of(const std::optional<platform::graphics::Color>& color);
ItemValue of(const std::optional<platform::Url>& url);
ItemValue of(const JsonVars& dictionary);

// A text cannot be set to nothing; a colour, an address or a dictionary can. A dictionary
// takes only a JSON object.
bool assign(std::string& property, ItemValue& value);
bool assign(std::optional<platform::graphics::Color>& property, ItemValue& value);
bool assign(std::optional<platform::Url>& property, ItemValue& value);
bool assign(JsonVars& property, ItemValue& value);

template <class Member> struct MemberOf;
template <class Item, class Value> struct MemberOf<Value Item::*> { using Class = Item; };

} // namespace item_value

// The table entry for the data member `member`, under the name `name`.
template <auto member>
constexpr ItemProperty<typename item_value::MemberOf<decltype(member)>::Class>
itemProperty(std::string_view name) {
    using Item = typename item_value::MemberOf<decltype(member)>::Class;
    return {name, [](const Item& item) { return item_value::of(item.*member); },
            [](Item& item, ItemValue& value) { return item_value::assign(item.*member, value); }};
}

// The property's value, or nothing when the table has no property of that name.
template <class Item, std::size_t count>
std::optional<ItemValue> readProperty(const ItemProperty<Item> (&table)[count], const Item& item,
                                      std::string_view name) {
    const auto found = std::ranges::find(table, name, &ItemProperty<Item>::name);
    return found == std::ranges::end(table) ? std::nullopt : std::optional(found->read(item));
}

// Whether the value was set, or nothing when the table has no property of that name.
template <class Item, std::size_t count>
std::optional<bool> writeProperty(const ItemProperty<Item> (&table)[count], Item& item, std::string_view name,
                                  ItemValue& value) {
    const auto found = std::ranges::find(table, name, &ItemProperty<Item>::name);
    return found == std::ranges::end(table) ? std::nullopt : std::optional(found->write(item, value));
}

// Access by name for a class that adds properties to those of its base class `Base`.
template <class Base, class Item, std::size_t count>
std::optional<ItemValue> readPropertyOrBase(const ItemProperty<Item> (&table)[count], const Item& item,
                                            std::string_view name) {
    if (auto value = readProperty(table, item, name)) {
        return value;
    }
    return item.Base::valueForKey(name);
}

template <class Base, class Item, std::size_t count>
bool writePropertyOrBase(const ItemProperty<Item> (&table)[count], Item& item, std::string_view name,
                         ItemValue& value) {
    if (const auto written = writeProperty(table, item, name, value)) {
        return *written;
    }
    return item.Base::setValueForKey(name, std::move(value));
}

} // namespace harrowmere
