/*
 * Decides what a search answer does to the kept posts and shows or removes the message that stands
 * in for an empty list.
 */
#include "classifieds/ListingAnswer.h"

#include "platform/ui/views/Label.h"
#include "platform/ui/views/TableView.h"

#include <algorithm>

namespace harrowmere {

namespace ui = platform::ui;

bool ListedCity::takeAnswer(const std::string& city, const std::vector<City>& cities,
                            platform::Result<std::vector<Post>> answer, std::vector<Post>& kept) {
    // Compared before label_ is overwritten below. Before the first answer label_ holds nothing
    // and equals no city, so even an empty first answer replaces the posts.
    const bool sameCity = label_ == city;
    label_ = city;
    const auto listed = std::ranges::find(cities, city, &City::urlInputName);
    // A city absent from the list is named by its label.
    name_ = listed != cities.end() ? listed->cityDisplayName : city;
    if (!answer) {
        emptyMessage_ = "Could not load posts for " + name_ + ".";
        kept.clear();
        return true;
    }
    emptyMessage_ = noResultsMessage;
    // With posts of one city kept, an empty answer for that city leaves them, while an empty
    // answer for another city clears them.
    if (answer->empty() && sameCity) {
        return false;
    }
    kept = std::move(answer).value();
    return true;
}

void showListMessage(const std::shared_ptr<ui::Label>& label, const std::shared_ptr<ui::TableView>& table,
                     ui::View& container, const platform::graphics::Rect& area, bool listIsEmpty,
                     const std::string& message) {
    if (!listIsEmpty) {
        label->setHidden(true);
        label->removeFromSuperview();
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
        return;
    }
    label->setFrame(area);
    label->setHidden(false);
    label->setText(message);
    // Zero means no line limit, so a long message wraps within the area.
    label->setNumberOfLines(0);
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    label->setFont(platform::graphics::Font::named("TrebuchetMS", 15));
    label->setUserInteractionEnabled(false);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    container.insertSubviewAbove(label, table);
}

} // namespace harrowmere
