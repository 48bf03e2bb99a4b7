#include "addons/EditableJson.h"

namespace harrowmere {

platform::Result<EditableJson> parseEditableJson(std::string_view text, platform::JsonTopLevel topLevel) {
    TRY(platform::parseJson(text, topLevel));
    // Parsed again for the order of the members: the check above has refused what is too deep
    // or broken, so this parse cannot recurse without bound.
    auto ordered = EditableJson::parse(text, nullptr, false);
    if (ordered.is_discarded()) {
        return platform::Error{"The data could not be read because it is not valid JSON."};
    }
    return ordered;
}

} // namespace harrowmere
