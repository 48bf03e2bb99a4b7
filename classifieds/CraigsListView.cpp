/*
 * Lays out the header and list of the browser screen and passes button taps on to a delegate. The
 * registered factory creates the view, styles its parts, nests them in two header sections and
 * makes the view the target of its own buttons. A tap then runs the matching handler, which goes
 * through tell to the delegate. The view acts on no choice itself, so searching, sorting and
 * changing city are left to whoever implements the delegate.
 */
#include "classifieds/CraigsListView.h"

#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/views/Label.h"

namespace harrowmere {

namespace ui = platform::ui;
namespace graphics = platform::graphics;

namespace {

constexpr double buttonWidth = 64;

void styleChoiceButton(ui::Button& button, std::string title) {
    button.setTitle(std::move(title), ui::controlState::Normal);
    button.setTitleColor(graphics::colors::white, ui::controlState::Normal);
    button.setBackgroundColor(graphics::Color{0.2, 0.35, 0.55, 1});
    button.layer().setCornerRadius(6);
    button.titleLabel()->setFont(graphics::Font::boldSystemFont(14));
    // Titles longer than the button, such as a long category name, shrink to fit instead of being
    // cut at the full font size.
    button.titleLabel()->setAdjustsFontSizeToFitWidth(true);
}

} // namespace

// Shared path of the five handlers, which differ just in the member function they pass. The
// delegate is held weakly, so locking it keeps it alive for the duration of the call, and a tap
// after it is gone, or before one is set, does nothing.
void CraigsListView::tell(void (CraigListViewSelectionDelegate::*operation)()) {
    if (const auto listener = delegate.lock()) {
        ((*listener).*operation)();
    }
}

void CraigsListView::changeCategory(ui::Control&) {
    tell(&CraigListViewSelectionDelegate::categoryChanged);
}

void CraigsListView::filterResults(ui::Control&) {
    tell(&CraigListViewSelectionDelegate::filterCraigResults);
}

void CraigsListView::sortResults(ui::Control&) {
    tell(&CraigListViewSelectionDelegate::sortResults);
}

void CraigsListView::changeCity(ui::Control&) {
    tell(&CraigListViewSelectionDelegate::changeCity);
}

void CraigsListView::displayMap(ui::Control&) {
    tell(&CraigListViewSelectionDelegate::displayMap);
}

void CraigsListView::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().size.width;
    searchSection->setFrame({0, 0, width, searchHeight});
    // The 12 points are three gaps of 4: before, between and after the two buttons. At width 320
    // the search bar gets 320 - 128 - 12 = 180, the city button starts at 184 and the map button
    // at 252, ending at 316. A view too narrow for both buttons gives the bar zero width, not a
    // negative one.
    const double searchWidth = std::max(0.0, width - 2 * buttonWidth - 12);
    searchBar->setFrame({0, 6, searchWidth, searchHeight - 12});
    changeCityButton->setFrame({searchWidth + 4, 10, buttonWidth, searchHeight - 20});
    displayMapButton->setFrame({searchWidth + buttonWidth + 8, 10, buttonWidth, searchHeight - 20});
    sortSection->setFrame({0, searchHeight, width, sortHeight});
    // Four gaps of 4 surround three equal buttons. At width 316 each is 100 wide and they start at
    // 4, 108 and 212. The offsets below depend on this same gap, so change them together.
    const double third = (width - 16) / 3;
    editCategoryButton->setFrame({4, 4, third, sortHeight - 8});
    filterResultsButton->setFrame({8 + third, 4, third, sortHeight - 8});
    sortResultsButton->setFrame({12 + 2 * third, 4, third, sortHeight - 8});
    // The list starts under both header sections, at 56 + 44 = 100, and takes the remaining
    // height, or none when the view is lower than that.
    const double top = searchHeight + sortHeight;
    tableViewOfPostings->setFrame({0, top, width, std::max(0.0, bounds().size.height - top)});
}

void registerCraigslistView(ui::LayoutRegistry& registry) {
    registry.registerNib(CraigsListView::nibName, [](const std::shared_ptr<platform::Object>&) {
        auto view = std::make_shared<CraigsListView>();
        view->setBackgroundColor(graphics::colors::white);
        view->searchSection->setBackgroundColor(graphics::Color{0.93, 0.94, 0.96, 1});
        view->sortSection->setBackgroundColor(graphics::Color{0.93, 0.94, 0.96, 1});
        view->searchBar->setPlaceholder("Search posts");
        // These are starting titles. "Most Recent" agrees with the order postOrderFromCode falls
        // back to, so keep the two in step.
        styleChoiceButton(*view->changeCityButton, "City");
        styleChoiceButton(*view->displayMapButton, "Map");
        styleChoiceButton(*view->editCategoryButton, "Category");
        styleChoiceButton(*view->filterResultsButton, "No Filter");
        styleChoiceButton(*view->sortResultsButton, "Most Recent");
        view->searchSection->addSubview(view->searchBar);
        view->searchSection->addSubview(view->changeCityButton);
        view->searchSection->addSubview(view->displayMapButton);
        view->sortSection->addSubview(view->editCategoryButton);
        view->sortSection->addSubview(view->filterResultsButton);
        view->sortSection->addSubview(view->sortResultsButton);
        view->addSubview(view->searchSection);
        view->addSubview(view->sortSection);
        view->addSubview(view->tableViewOfPostings);
        // The handlers look the delegate up at the time of the tap, so it may be set or replaced
        // after the layout has been instantiated.
        view->changeCityButton->addTarget(view, &CraigsListView::changeCity, ui::controlEvent::TouchUpInside);
        view->displayMapButton->addTarget(view, &CraigsListView::displayMap, ui::controlEvent::TouchUpInside);
        view->editCategoryButton->addTarget(view, &CraigsListView::changeCategory,
                                            ui::controlEvent::TouchUpInside);
        view->filterResultsButton->addTarget(view, &CraigsListView::filterResults,
                                             ui::controlEvent::TouchUpInside);
        view->sortResultsButton->addTarget(view, &CraigsListView::sortResults,
                                           ui::controlEvent::TouchUpInside);
        return std::vector<std::shared_ptr<platform::Object>>{view};
    });
}

} // namespace harrowmere
