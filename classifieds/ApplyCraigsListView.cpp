/*
 * Runs a filter page whose two wheels share one data source and delegate, told apart by comparing
 * the picker's address with citiesPicker. In both wheels component 0 is a fixed caption and
 * component 1 holds the choices, in the order of the data source vectors. The registered layout
 * builds and connects the page; the vectors must then be filled before setup loads the wheels.
 * Wheel rows become the current city and parent category through didSelectRow, and applyFilters
 * passes these on with the sort code and the image switch.
 */
#include "classifieds/ApplyCraigsListView.h"

#include "platform/core/SharedFromThis.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/views/Label.h"

#include <algorithm>

namespace harrowmere {

namespace ui = platform::ui;
namespace graphics = platform::graphics;

namespace {

constexpr double margin = 12;
constexpr double controlHeight = 36;

} // namespace

// The page must already be owned by a shared pointer, because it hands itself to the pickers
// through sharedFrom; a constructor could not do this. Call it again or reload the pickers if the
// vectors change later.
void ApplyCraigsListView::setup() {
    for (const auto& picker : {citiesPicker, subCategories}) {
        picker->setDataSource(platform::sharedFrom(*this));
        picker->setDelegate(platform::sharedFrom(*this));
        picker->reloadAllComponents();
    }
}

// The position in citiesDataSource doubles as the row in component 1. An unlisted name leaves the
// wheel where it is. This does not set currentCity itself; applyFilters reads the selected row
// later.
void ApplyCraigsListView::showCity(const std::string& urlInputName) {
    const auto listed = std::ranges::find(citiesDataSource, urlInputName, &City::urlInputName);
    if (listed != citiesDataSource.end()) {
        citiesPicker->selectRow(static_cast<int>(listed - citiesDataSource.begin()), 1, false);
    }
}

void ApplyCraigsListView::applyFilters(ui::Control&) {
    // Applying takes the rows the wheels show as selected, whether they were turned or not.
    didSelectRow(*citiesPicker, citiesPicker->selectedRowInComponent(1), 1);
    didSelectRow(*subCategories, subCategories->selectedRowInComponent(1), 1);
    const int segment = filterSegment->selectedSegmentIndex();
    // The codes follow the segment order set in registerCraigsListFilterView: index 0 gives "MR",
    // 1 gives "LP" and any other index "HP". Reordering the titles means changing this line too.
    const std::string code = segment == 0 ? "MR" : segment == 1 ? "LP" : "HP";
    // The delegate is held weakly; once it is gone, applying still updates the page's own fields
    // but reports to nobody.
    if (const auto listener = delegate.lock()) {
        listener->applyFilters(currentCity, currentCategory, hasImageToggle->isOn(), code, parentCategory);
    }
}

void ApplyCraigsListView::exitSettings(ui::Control&) {
    removeFromSuperview();
}

int ApplyCraigsListView::numberOfRowsInComponent(ui::PickerView& picker, int component) {
    if (component == 0) {
        return 1;
    }
    return static_cast<int>(isCityPicker(picker) ? citiesDataSource.size() : categoriesDataSource.size());
}

std::optional<double> ApplyCraigsListView::widthForComponent(ui::PickerView& picker, int component) {
    // The caption takes 35 percent and the choices 65, so a picker 320 wide splits into 112 and
    // 208.
    return picker.frame().size.width * (component == 0 ? 0.35 : 0.65);
}

std::shared_ptr<ui::View> ApplyCraigsListView::viewForRow(ui::PickerView& picker, int row, int component,
                                                          const std::shared_ptr<ui::View>& /*reusing*/) {
    auto label = std::make_shared<ui::Label>();
    label->setMinimumScaleFactor(0.5);
    // A negative row turns into a huge index here, so the size checks below reject it as well, and
    // the label stays without text.
    const auto index = static_cast<std::size_t>(row);
    if (component == 0) {
        label->setText(isCityPicker(picker) ? "City:" : "Catagory:");
    } else if (isCityPicker(picker) && index < citiesDataSource.size()) {
        label->setText(cityRowText(citiesDataSource[index]));
    } else if (!isCityPicker(picker) && index < categoriesDataSource.size()) {
        label->setText(categoriesDataSource[index]);
    }
    return label;
}

// A row outside the list changes nothing. With an empty list, applyFilters therefore sends
// whatever city or category the page held before.
void ApplyCraigsListView::didSelectRow(ui::PickerView& picker, int row, int /*component*/) {
    if (row < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(row);
    if (isCityPicker(picker) && index < citiesDataSource.size()) {
        currentCity = citiesDataSource[index].urlInputName;
    } else if (!isCityPicker(picker) && index < categoriesDataSource.size()) {
        parentCategory = categoriesDataSource[index];
    }
}

// Stacks the controls from top to bottom and lets the two pickers share the height left over. On a
// 320 by 568 page each picker gets (568 - 180 - 72) / 2 = 158: they start at y 60 and 230, the
// segments at 400, the switch row at 448 and the apply button at 496, leaving 36 free below it.
void ApplyCraigsListView::layoutSubviews() {
    View::layoutSubviews();
    const auto size = bounds().size;
    const double width = std::max(0.0, size.width - 2 * margin);
    exitButton->setFrame({size.width - margin - 60, margin, 60, controlHeight});
    // The lower bound of zero keeps a short page from giving the pickers a negative height.
    const double pickerHeight = std::max(0.0, (size.height - 5 * controlHeight - 6 * margin) / 2);
    double y = 2 * margin + controlHeight;
    citiesPicker->setFrame({margin, y, width, pickerHeight});
    y += pickerHeight + margin;
    subCategories->setFrame({margin, y, width, pickerHeight});
    y += pickerHeight + margin;
    filterSegment->setFrame({margin, y, width, controlHeight});
    y += controlHeight + margin;
    // Leaves 70 at the right for the switch, which is 51 wide, so the two do not overlap.
    imagesOnlyLabel->setFrame({margin, y, width - 70, controlHeight});
    hasImageToggle->setFrame({size.width - margin - 51, y + 2, 51, 31});
    y += controlHeight + margin;
    applyFiltersButton->setFrame({margin, y, width, controlHeight});
}

// The builder makes a new page for each load. It creates filterSegment and imagesOnlyLabel, which
// start out null and which layoutSubviews uses unchecked. The data sources, the delegate and the
// call to setup are left to whoever loads the page.
void registerCraigsListFilterView(ui::LayoutRegistry& registry) {
    registry.registerNib(ApplyCraigsListView::nibName, [](const std::shared_ptr<platform::Object>&) {
        auto page = std::make_shared<ApplyCraigsListView>();
        page->setBackgroundColor(graphics::colors::white);
        page->filterSegment = std::make_shared<ui::SegmentedControl>(
            std::vector<std::string>{"Most Recent", "Lowest Price", "Highest Price"});
        page->filterSegment->setSelectedSegmentIndex(0);
        page->hasImageToggle->setOn(true);
        page->citiesPicker->setClipsToBounds(true);
        page->subCategories->setClipsToBounds(true);
        page->imagesOnlyLabel = std::make_shared<ui::Label>();
        page->imagesOnlyLabel->setText("Only posts with pictures");
        page->applyFiltersButton->setTitle("Apply Filters", ui::controlState::Normal);
        page->applyFiltersButton->titleLabel()->setFont(graphics::Font::boldSystemFont(18));
        page->exitButton->setTitle("Close", ui::controlState::Normal);
        page->exitButton->setTitleColor(graphics::colors::darkGray, ui::controlState::Normal);
        for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
                 page->exitButton, page->citiesPicker, page->subCategories, page->filterSegment,
                 page->imagesOnlyLabel, page->hasImageToggle, page->applyFiltersButton}) {
            page->addSubview(part);
        }
        page->applyFiltersButton->addTarget(page, &ApplyCraigsListView::applyFilters,
                                            ui::controlEvent::TouchUpInside);
        page->exitButton->addTarget(page, &ApplyCraigsListView::exitSettings,
                                    ui::controlEvent::TouchUpInside);
        page->filterSegment->addTarget(page, &ApplyCraigsListView::changedFilterSegment,
                                       ui::controlEvent::ValueChanged);
        page->hasImageToggle->addTarget(page, &ApplyCraigsListView::changedImagesOnlyFilter,
                                        ui::controlEvent::ValueChanged);
        return std::vector<std::shared_ptr<platform::Object>>{page};
    });
}

} // namespace harrowmere
