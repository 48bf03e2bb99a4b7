#pragma once

#include "platform/ui/views/Button.h"
#include "platform/ui/views/PickerView.h"
#include "platform/ui/views/SearchBar.h"
#include "platform/ui/views/TableView.h"
#include "platform/ui/views/View.h"

#include <memory>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

// What the header's buttons ask of the browser screen.
class CraigListViewSelectionDelegate {
public:
    virtual void categoryChanged() = 0;
    virtual void filterCraigResults() = 0;
    virtual void sortResults() = 0;
    virtual void changeCity() = 0;
    virtual void displayMap() = 0;

protected:
    ~CraigListViewSelectionDelegate() = default;
};

// The browser screen's header and list: the search bar with the city and map buttons above
// the three choice buttons, and the list of posts below. Its parts come from the layout
// "CraigslistView"; its buttons only tell the delegate.
class CraigsListView : public platform::ui::View {
public:
    static constexpr const char* nibName = "CraigslistView";
    static constexpr double searchHeight = 56;
    static constexpr double sortHeight = 44;

    using View::View;

    std::shared_ptr<platform::ui::View> searchSection = std::make_shared<platform::ui::View>();
    std::shared_ptr<platform::ui::View> sortSection = std::make_shared<platform::ui::View>();
    std::shared_ptr<platform::ui::Button> changeCityButton = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::Button> displayMapButton = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::Button> editCategoryButton = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::Button> filterResultsButton = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::Button> sortResultsButton = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::TableView> tableViewOfPostings =
        std::make_shared<platform::ui::TableView>();
    std::shared_ptr<platform::ui::SearchBar> searchBar = std::make_shared<platform::ui::SearchBar>();
    // The picker the screen shows now, if any.
    std::shared_ptr<platform::ui::PickerView> picker;
    std::weak_ptr<CraigListViewSelectionDelegate> delegate;

    void changeCategory(platform::ui::Control&);
    void filterResults(platform::ui::Control&);
    void sortResults(platform::ui::Control&);
    void changeCity(platform::ui::Control&);
    void displayMap(platform::ui::Control&);

    void layoutSubviews() override;

private:
    void tell(void (CraigListViewSelectionDelegate::*operation)());
};

// "CraigslistView": a CraigsListView with its parts in place and its buttons connected.
void registerCraigslistView(platform::ui::LayoutRegistry& registry);

} // namespace harrowmere
