#pragma once

#include "classifieds/ListingLists.h"
#include "classifieds/Post.h"
#include "platform/core/Result.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class Label;
class TableView;
class View;
} // namespace platform::ui

namespace harrowmere {

// What a list of posts says when the site found none.
inline constexpr const char* noResultsMessage =
    "There are no current results try a different city or category";

// The city a listing shows. Each search's answer for a city is taken here into the posts the
// listing keeps: new posts replace them, a failure empties them, and an answer without posts
// keeps them only for the city already shown, so that the posts listed are always those of
// the city the listing names.
class ListedCity {
public:
    // Whether `kept` changed.
    bool takeAnswer(const std::string& city, const std::vector<City>& cities,
                    platform::Result<std::vector<Post>> answer, std::vector<Post>& kept);

    // The shown city's name in the city list ("Portland"); empty before the first answer.
    const std::string& name() const { return name_; }
    // What the list says while it is empty.
    const std::string& emptyMessage() const { return emptyMessage_; }

private:
    std::optional<std::string> label_;
    std::string name_;
    std::string emptyMessage_ = noResultsMessage;
};

// The list's message over `area` of the table while the list is empty (TrebuchetMS 15,
// centred, no separators); gone while it lists posts.
void showListMessage(const std::shared_ptr<platform::ui::Label>& label,
                     const std::shared_ptr<platform::ui::TableView>& table, platform::ui::View& container,
                     const platform::graphics::Rect& area, bool listIsEmpty, const std::string& message);

} // namespace harrowmere
