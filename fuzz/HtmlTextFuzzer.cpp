// Pages that the web view reads as text come from anywhere.

#include "platform/web/HtmlText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text =
        platform::web::pageTextOfHtml(std::string_view(reinterpret_cast<const char*>(data), size));
    if (text.title.size() > platform::web::maximumTitleBytes ||
        text.body.size() > platform::web::maximumBodyBytes) {
        std::abort();
    }
    return 0;
}
