#include "runtime/VelkHelper.h"

#include "foundation/VelkViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ProcessState.h"
#include "platform/ui/application/Device.h"
#include "runtime/TeskAction.h"

namespace harrowmere {

bool VelkHelper::isIpad() {
    // Read once per run, as the program does.
    struct Idiom {
        bool pad = platform::ui::Device::current().isPad();
    };
    return platform::ProcessState::current().member<Idiom>().pad;
}

std::shared_ptr<platform::Object> VelkHelper::makePlugin(std::string_view className,
                                                         PluginCategoryType category) {
    const auto& registry = platform::ClassRegistry::shared();
    switch (category) {
    case PluginCategoryType::velkview:
        return registry.makeKindOf<VelkViewController>(className);
    case PluginCategoryType::velkaction:
        return registry.makeKindOf<TeskAction>(className);
    }
    return nullptr;
}

} // namespace harrowmere
