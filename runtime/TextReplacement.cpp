#include "runtime/TextReplacement.h"

namespace harrowmere {

std::string replacingEvery(std::string_view text, std::string_view target, std::string_view replacement) {
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(target); found != std::string_view::npos;
         found = text.find(target, start)) {
        result.append(text.substr(start, found - start)).append(replacement);
        start = found + target.size();
    }
    return result.append(text.substr(start));
}

} // namespace harrowmere
