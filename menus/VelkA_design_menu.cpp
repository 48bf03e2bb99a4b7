#include "menus/VelkA_design_menu.h"

#include "foundation/AssetImage.h"
#include "foundation/HexColor.h"
#include "foundation/ImageViewLoading.h"
#include "foundation/ItemSettings.h"
#include "foundation/QueryExtensions.h"
#include "menus/UnicodeText.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Keyboard.h"
#include "platform/ui/views/Label.h"
#include "runtime/ScreenChildItemHelper.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::Rect;

namespace {

platform::graphics::Color menuColor(const VelkItem& menu, std::string_view key, std::string_view fallback) {
    return initWithHexString(itemText(menu, key).value_or(std::string(fallback)));
}

double designValue(const std::optional<std::int64_t>& value) {
    return static_cast<double>(value.value_or(0));
}

} // namespace

VelkA_design_menu::VelkA_design_menu() = default;

std::shared_ptr<VelkA_design_menu> VelkA_design_menu::self() {
    return platform::sharedFrom(*this);
}

void VelkA_design_menu::viewDidLoad() {
    VelkViewController::viewDidLoad();
    childItems = ScreenChildItemHelper::getChildItems(*screenData());
    dataSource = childItems;
    menu->setBackgroundColor(platform::graphics::colors::clear);
    rowBackgroundColor = itemText(*screenData(), "rowBgColor");
    fontTitleColor = itemText(*screenData(), "fontColorTitle");
    fontDescriptionColor = itemText(*screenData(), "fontColorDesc");
    view()->addSubview(menu);
    cancelSearch->addTarget(self(), &VelkA_design_menu::cancelSearchEdit, ui::controlEvent::TouchUpInside);
}

void VelkA_design_menu::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    if (subRan) {
        return;
    }
    canvas = DesignCanvas::forDevice(VelkHelper::isIpad());
    populateProperties();
    // Without ads the menu is embedded in a rectangle of another screen, which its own view
    // fills; the table fills that view.
    menu->setFrame(dontShowAds() ? view()->bounds() : Rect(0, 0, screenWidth(), screenHeight()));
    subRan = true;
}

void VelkA_design_menu::populateProperties() {
    layout =
        readDesignMenuLayout(*screenData(), canvas, view()->bounds().width(),
                             VelkApplication::shared()->screenHeight(), ui::Screen::main().bounds().width());
    menu->setFrame(Rect(0, 0, screenWidth(), screenHeight()));
    menu->setDataSource(self());
    menu->setDelegate(self());
    checkForSearchMenu();
}

double VelkA_design_menu::horizontalScale() const {
    return ui::Screen::main().bounds().width() / canvas.widthAdder;
}

double VelkA_design_menu::verticalScale() const {
    return VelkApplication::shared()->screenHeight() / canvas.heightAdder;
}

std::shared_ptr<ui::TableViewCell> VelkA_design_menu::makeDesignMenuCell(const VelkItem& child) {
    const double sx = horizontalScale();
    const double sy = verticalScale();
    const auto frameOf = [sx, sy](const auto& left, const auto& top, const auto& width, const auto& height) {
        return Rect(designValue(left) * sx, designValue(top) * sy, designValue(width) * sx,
                    designValue(height) * sy);
    };
    auto cell = std::make_shared<VelkDesignMenuCell>(ui::TableViewCellStyle::Default, cellIdentifier);

    if (const auto iconText = itemText(child, "iconURL")) {
        const auto encoded = queryEncoded(*iconText);
        if (const auto url = encoded ? platform::Url::fromString(*encoded) : std::nullopt) {
            auto icon = std::make_shared<ui::ImageView>(
                frameOf(layout.iconLPos, layout.iconTPos, layout.iconWidth, layout.iconHeight));
            velk_setImageAsync(icon, *url);
            cell->addSubview(icon);
        }
    }
    if (layout.imageFileName) {
        if (auto background = assetImage(*layout.imageFileName)) {
            auto backgroundView = std::make_shared<ui::ImageView>(std::move(background));
            backgroundView->setFrame(frameOf(layout.cellBackgroundLPos, layout.cellBackgroundTopPos,
                                             layout.cellBackgroundWidth, layout.cellBackgroundHeight));
            cell->addSubview(backgroundView);
        }
    }
    const auto addLabel = [&](const Rect& frame, std::string_view textKey, std::string_view colorKey,
                              const std::optional<std::int64_t>& fontSize) {
        auto label = std::make_shared<ui::Label>(frame);
        label->setText(itemText(child, textKey).value_or(""));
        label->setTextColor(menuColor(*screenData(), colorKey, "#000000"));
        // Font sizes are design units as the label heights are: scaled alike, a title keeps
        // clear of the description below it on a screen shorter than the design's.
        label->setFont(platform::graphics::Font::systemFont(designValue(fontSize) * sy));
        cell->addSubview(label);
    };
    addLabel(frameOf(layout.titleLPos, layout.titleTPos, layout.titleWidth, layout.titleHeight), "titleText",
             "listTitleFontColor", layout.titleFontSize);
    addLabel(frameOf(layout.introLPos, layout.introTPos, layout.introWidth, layout.introHeight), "introText",
             "listDescriptionFontColor", layout.introFontSize);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(menuColor(*screenData(), "listRowBackgroundColor", "#FFFFFF"));
    return cell;
}

void VelkA_design_menu::openChildScreen(const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource.size()) {
        return;
    }
    const auto itemId =
        itemText(*dataSource[static_cast<std::size_t>(indexPath.row)], "loadScreenWithItemId");
    if (!itemId) {
        return;
    }
    const auto model = VelkApplication::shared();
    // A menu without a stack of its own pushes onto the stack of the screen in front; that
    // screen is taken before the factory makes the new one current.
    const auto inFront = model->currentScreen;
    auto navigation = navigationController();
    const auto controller =
        model->handleTapToLoad(model->getScreenDataByItemId(*itemId), nullptr, navigation);
    if (controller == nullptr) {
        return;
    }
    if (navigation == nullptr && inFront != nullptr) {
        navigation = inFront->navigationController();
    }
    if (navigation != nullptr) {
        navigation->pushViewController(controller, true);
    }
}

int VelkA_design_menu::numberOfRowsInSection(ui::TableView&, int /*section*/) {
    return static_cast<int>(dataSource.size());
}

std::shared_ptr<ui::TableViewCell> VelkA_design_menu::cellForRowAt(ui::TableView&,
                                                                   const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource.size()) {
        return std::make_shared<VelkDesignMenuCell>(ui::TableViewCellStyle::Default, cellIdentifier);
    }
    return makeDesignMenuCell(*dataSource[static_cast<std::size_t>(indexPath.row)]);
}

std::optional<double> VelkA_design_menu::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return layout.rowHeight.value_or(0) * verticalScale();
}

void VelkA_design_menu::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    openChildScreen(indexPath);
}

// Search

void VelkA_design_menu::checkForSearchMenu() {
    if (!itemHasKey(*screenData(), "searchdesignMenu")) {
        return;
    }
    // A menu with the search places its rows itself, without the bars' insets.
    menu->setContentInsetAdjustmentBehavior(ui::ScrollViewContentInsetAdjustment::never);
    keyboardObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        ui::Keyboard::willHideNotification, [weak = std::weak_ptr<VelkA_design_menu>(self())](const auto&) {
            if (const auto menu = weak.lock()) {
                menu->resignKeyboardHidden();
            }
        });
    searchCon->setDimsBackgroundDuringPresentation(false);
    if (const auto tint = navigationBarColor()) {
        searchCon->searchBar()->setBarTintColor(tint);
    }
    menu->setTableHeaderView(searchCon->searchBar());
    searchCon->setSearchResultsUpdater(self());
    searchCon->searchBar()->setDelegate(self());
}

void VelkA_design_menu::updateSearchResults(ui::SearchController& controller) {
    filterContentForSearchText(controller.searchBar()->text(), "All");
}

void VelkA_design_menu::filterContentForSearchText(const std::string& searchText,
                                                   const std::string& /*scope*/) {
    if (searchText.empty()) {
        dataSource = childItems;
    } else {
        dataSource.clear();
        for (const auto& child : childItems) {
            if (childItemMatchesSearch(*child, searchText)) {
                dataSource.push_back(child);
            }
        }
    }
    menu->reloadData();
}

bool VelkA_design_menu::childItemMatchesSearch(const VelkItem& child, const std::string& searchText) {
    const auto needle = lowercased(searchText);
    const auto contains = [&](std::string_view key) {
        return lowercased(itemText(child, key).value_or("")).find(needle) != std::string::npos;
    };
    return contains("titleText") || contains("introText");
}

void VelkA_design_menu::resignKeyboardHidden() {
    if (searchCon->searchBar()->text().empty()) {
        searchCon->setActive(false);
    }
    menu->reloadData();
}

void VelkA_design_menu::cancelSearchEdit() {
    searchController->resignFirstResponder();
    searchController->setText("");
}

} // namespace harrowmere
