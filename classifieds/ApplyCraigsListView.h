#pragma once

#include "classifieds/ListingLists.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/PickerView.h"
#include "platform/ui/views/SegmentedControl.h"
#include "platform/ui/views/Switch.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Label;
class LayoutRegistry;
} // namespace platform::ui

namespace harrowmere {

// Hears the choice of a filter page when the user applies it.
class ApplyFiltersDelegate {
public:
    virtual void applyFilters(const std::string& city, std::int64_t categoryId, bool hasImages,
                              const std::string& filterType, const std::string& category) = 0;

protected:
    ~ApplyFiltersDelegate() = default;
};

// The filter page laid over a listing: a city picker, a sub-category picker, the sort order
// and the images-only switch; applying hands the choice to the delegate and leaves the page
// up until its exit button. Laid out by "CraigsListFilterView".
class ApplyCraigsListView : public platform::ui::View,
                            public platform::ui::PickerViewDataSource,
                            public platform::ui::PickerViewDelegate {
public:
    static constexpr const char* nibName = "CraigsListFilterView";
    static constexpr double rowHeight = 50;

    using View::View;

    std::shared_ptr<platform::ui::PickerView> citiesPicker = std::make_shared<platform::ui::PickerView>();
    std::shared_ptr<platform::ui::PickerView> subCategories = std::make_shared<platform::ui::PickerView>();
    std::shared_ptr<platform::ui::SegmentedControl> filterSegment;
    std::shared_ptr<platform::ui::Switch> hasImageToggle = std::make_shared<platform::ui::Switch>();
    std::shared_ptr<platform::ui::Button> applyFiltersButton = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::Button> exitButton = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::Label> imagesOnlyLabel;

    std::vector<City> citiesDataSource;
    std::vector<std::string> categoriesDataSource;
    std::weak_ptr<ApplyFiltersDelegate> delegate;
    std::string currentCity;
    std::int64_t currentCategory = 1;
    std::string parentCategory;

    // Once the data sources are filled: the page becomes both pickers' source and delegate.
    void setup();
    // Turns the city wheel to that city's row, when the list holds it.
    void showCity(const std::string& urlInputName);
    void applyFilters(platform::ui::Control&);
    void exitSettings(platform::ui::Control&);
    // The controls are read when the user applies.
    void changedFilterSegment(platform::ui::Control&) {}
    void changedImagesOnlyFilter(platform::ui::Control&) {}

    int numberOfComponents(platform::ui::PickerView&) override { return 2; }
    int numberOfRowsInComponent(platform::ui::PickerView& picker, int component) override;
    std::optional<double> rowHeightForComponent(platform::ui::PickerView&, int) override { return rowHeight; }
    std::optional<double> widthForComponent(platform::ui::PickerView& picker, int component) override;
    std::shared_ptr<platform::ui::View>
    viewForRow(platform::ui::PickerView& picker, int row, int component,
               const std::shared_ptr<platform::ui::View>& reusing) override;
    void didSelectRow(platform::ui::PickerView& picker, int row, int component) override;

    void layoutSubviews() override;

private:
    bool isCityPicker(const platform::ui::PickerView& picker) const { return &picker == citiesPicker.get(); }
};

// "CraigsListFilterView": the page with its controls in place and connected.
void registerCraigsListFilterView(platform::ui::LayoutRegistry& registry);

} // namespace harrowmere
