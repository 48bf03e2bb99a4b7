#include "runtime/ScreenChildItemHelper.h"

namespace harrowmere {

std::vector<std::shared_ptr<VelkItem>> ScreenChildItemHelper::getChildItems(const VelkItem& screenData) {
    if (screenData.jsonVars == nullptr) {
        return {};
    }
    const platform::Json* children = platform::jsonArray(*screenData.jsonVars, "childItems");
    if (children == nullptr || !platform::isArrayOfObjects(*children)) {
        return {};
    }
    std::vector<std::shared_ptr<VelkItem>> items;
    items.reserve(children->size());
    for (const auto& child : *children) {
        auto item = std::make_shared<VelkItem>();
        item->jsonVars = sharedMember(screenData.jsonVars, child);
        item->itemId = platform::jsonText(child, "itemId").value_or("");
        item->itemType = platform::jsonText(child, "itemType").value_or("");
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace harrowmere
