#include "platform/web/BackForwardList.h"

namespace platform::web {

const BackForwardItem* BackForwardList::currentItem() const {
    return current_ ? &items_[*current_] : nullptr;
}

std::optional<std::size_t> BackForwardList::indexAtOffset(int offset) const {
    if (!current_) {
        return std::nullopt;
    }
    const auto target = static_cast<long long>(*current_) + offset;
    if (target < 0 || target >= static_cast<long long>(items_.size())) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(target);
}

void BackForwardList::push(BackForwardItem item) {
    if (current_) {
        items_.resize(*current_ + 1);
    }
    items_.push_back(std::move(item));
    current_ = items_.size() - 1;
}

void BackForwardList::moveTo(std::size_t index, std::optional<Url> url) {
    items_.at(index).url = std::move(url);
    current_ = index;
}

} // namespace platform::web
