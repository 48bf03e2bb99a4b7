#pragma once

#include "platform/core/Url.h"
#include "platform/net/HttpRequest.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::web {

// HTML given as text; the base address only names the page, nothing relative is fetched.
struct HtmlSource {
    std::string html;
    std::optional<Url> baseUrl;
};

// Where a page comes from, kept so that going back or reloading asks for it again.
using PageSource = std::variant<net::HttpRequest, HtmlSource>;

struct BackForwardItem {
    PageSource source;
    // The page's address once it arrived (after redirects).
    std::optional<Url> url;
};

// The pages a web view has shown, oldest first, and which of them is current.
class BackForwardList {
public:
    const BackForwardItem* currentItem() const;
    std::optional<std::size_t> currentIndex() const { return current_; }
    // The item `offset` steps from the current one (-1: back, 1: forward), if there is one.
    std::optional<std::size_t> indexAtOffset(int offset) const;
    const BackForwardItem& item(std::size_t index) const { return items_.at(index); }
    std::size_t size() const { return items_.size(); }

    // A new page after the current one; the pages that were ahead of it are dropped.
    void push(BackForwardItem item);
    // A page of the list shown again, at the address it now has.
    void moveTo(std::size_t index, std::optional<Url> url);

private:
    std::vector<BackForwardItem> items_;
    std::optional<std::size_t> current_;
};

} // namespace platform::web
