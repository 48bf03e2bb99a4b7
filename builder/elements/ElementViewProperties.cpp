/*
 * Attaches an element's name, lock flag and built frame to any view, without a subclass for it.
 * Setters and getters meet at the address of a shared key constant, and a getter sees a value only
 * if it was stored with exactly the type it asks for.
 */
#include "builder/elements/ElementViewProperties.h"

#include "platform/ui/views/View.h"

namespace harrowmere {
namespace {

// Their addresses are the keys the values are attached under.
constexpr char nameKey = 'n';
constexpr char lockKey = 'l';
constexpr char frameKey = 'f';

// A value never set and one of another type both come back as nothing, because the pointer form of
// any_cast yields null instead of throwing.
template <class T> std::optional<T> attached(const platform::ui::View& view, const void* key) {
    const auto* value = view.associatedValue(key);
    const auto* typed = value != nullptr ? std::any_cast<T>(value) : nullptr;
    return typed != nullptr ? std::optional<T>(*typed) : std::nullopt;
}

} // namespace

std::optional<std::string> ultimateName(const platform::ui::View& view) {
    return attached<std::string>(view, &nameKey);
}

void setUltimateName(platform::ui::View& view, std::optional<std::string> name) {
    if (name) {
        view.setAssociatedValue(&nameKey, std::move(*name));
    }
}

bool ultimateLockPosition(const platform::ui::View& view) {
    // A view that was never given the flag counts as not locked.
    return attached<bool>(view, &lockKey).value_or(false);
}

void setUltimateLockPosition(platform::ui::View& view, bool locked) {
    view.setAssociatedValue(&lockKey, locked);
}

std::optional<platform::graphics::Rect> ultimateFrame(const platform::ui::View& view) {
    return attached<platform::graphics::Rect>(view, &frameKey);
}

void setUltimateFrame(platform::ui::View& view, const platform::graphics::Rect& frame) {
    view.setAssociatedValue(&frameKey, frame);
}

} // namespace harrowmere
