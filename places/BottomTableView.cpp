/*
 * Shows a searchable list of radio codes read from a bundled JSON text. The first layout pass
 * loads the rows and connects table, search bar and keyboard observer. codeArray holds the full
 * list and stays unchanged after loading, while filteredArray holds the rows on show, and the
 * table's counts and cells come from the latter alone. Whatever changes filteredArray later must
 * reload the table, or its row count no longer fits. Each row's text is split into a code and a
 * definition for the cell's two labels.
 */
#include "places/BottomTableView.h"

#include "places/PlaceText.h"
#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FatalError.h"
#include "platform/core/FileContents.h"
#include "platform/core/JsonParser.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/views/Keyboard.h"
#include "platform/ui/views/SearchBar.h"
#include "runtime/VelkHelper.h"

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::Color;

namespace {

constexpr Color darkGrey{0.11372549019607843, 0.11372549019607843, 0.11372549019607843, 1};

// A row without the text counts as empty, so it appears in the full list but matches no search.
std::string rowText(const platform::Json& row) {
    return platform::jsonText(row, BottomTableView::rowTextKey).value_or("");
}

// The text before the first blank, and the rest from that blank on; nothing without a blank.
std::optional<std::pair<std::string, std::string>> firstWord(const std::string& text) {
    const auto blank = text.find(' ');
    if (blank == std::string::npos) {
        return std::nullopt;
    }
    // "10-4 OK" gives "10-4" and " OK": the rest keeps its leading blank.
    return std::pair{text.substr(0, blank), text.substr(blank)};
}

} // namespace

// The first word is the code and the rest its definition, except where the first word contains
// "code" in any letter case. A text with no blank gives an empty result.
RadioCode splitRadioCode(const std::string& rowText) {
    const auto word = firstWord(rowText);
    if (!word) {
        return {};
    }
    const auto& [code, rest] = *word;
    if (inLetterCase(code, LetterCase::lower).find("code") == std::string::npos) {
        return {code, rest};
    }
    // "CODE 3 …": the number after the word belongs to the code.
    std::string afterWord = rowText;
    // Only the upper-case form is removed, which is why cellForRowAt converts the row first. "CODE
    // 3 EMERGENCY" becomes "3 EMERGENCY", and the result is "CODE 3" and " EMERGENCY".
    if (afterWord.starts_with("CODE ")) {
        afterWord.erase(0, 5);
    }
    const auto number = firstWord(afterWord);
    if (!number) {
        return {};
    }
    return {code + " " + number->first, number->second};
}

PoliceCell::PoliceCell(ui::TableViewCellStyle style, std::string identifier)
    : TableViewCell(style, std::move(identifier)) {}

void PoliceCell::didMoveToSuperview() {
    TableViewCell::didMoveToSuperview();
    // A reused cell can come here again. One label stands for both, since they are added together.
    if (codeDefinitionLabel->superview() == nullptr) {
        addSubview(codeDefinitionLabel);
        addSubview(codeLabel);
    }
}

void BottomTableView::layoutSubviews() {
    View::layoutSubviews();
    codeTable->setFrame(bounds());
    setUp();
}

void BottomTableView::setUp() {
    // Once: a layout pass during a search keeps the search's rows.
    if (setUp_) {
        return;
    }
    // Raised before the work, so a layout pass set off by it returns at once.
    setUp_ = true;
    addSubview(codeTable);
    loadCodes();
    // Needs an owning shared pointer, which does not exist yet in a constructor; by the first
    // layout pass it does.
    const auto self = platform::sharedFrom(*this);
    codeTable->setDelegate(self);
    codeTable->setDataSource(self);
    codeTable->registerCellClass<PoliceCell>(reuseIdentifier);
    searchCon->setSearchResultsUpdater(self);
    searchCon->setDimsBackgroundDuringPresentation(false);
    searchCon->searchBar()->setBarTintColor(darkGrey);
    codeTable->setTableHeaderView(searchCon->searchBar());
    searchCon->searchBar()->setTintColor(platform::graphics::colors::white);
    codeTable->setBackgroundColor(darkGrey);
    // The observer holds the table weakly, since a strong pointer in the notification centre would
    // keep the view alive through its own subscription.
    keyboardObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        ui::Keyboard::willHideNotification, [weak = std::weak_ptr<BottomTableView>(self)](const auto&) {
            if (const auto table = weak.lock()) {
                table->resignKeyboardHidden();
            }
        });
}

void BottomTableView::loadCodes() {
    const auto file = platform::Bundle::main().pathForResource("codesJSON", "txt");
    const auto text = file ? platform::readFileContents(*file) : std::nullopt;
    // A file that is missing, unreadable or not JSON leaves both lists unset and the table empty;
    // JSON of another shape stops the app below.
    if (!text) {
        return;
    }
    auto parsed = platform::parseJson(*text);
    if (!parsed) {
        return;
    }
    if (!platform::isArrayOfObjects(*parsed)) {
        platform::fatalError("the bundle's codesJSON.txt is not a list of radio codes");
    }
    codeArray = parsed->get<std::vector<platform::Json>>();
    filteredArray = codeArray;
}

void BottomTableView::filterContentForSearchText(const std::string& searchText,
                                                 const std::string& /*scope*/) {
    // Each search starts again from codeArray rather than from the last result, so deleting a
    // letter brings rows back. Needle and row are both lowered, and a match may lie anywhere in
    // the text.
    if (searchText.empty()) {
        filteredArray = codeArray;
    } else if (!codeArray) {
        filteredArray.reset();
    } else {
        const auto needle = inLetterCase(searchText, LetterCase::lower);
        filteredArray.emplace();
        for (const auto& row : *codeArray) {
            platform::consoleLine(row.dump());
            if (inLetterCase(rowText(row), LetterCase::lower).find(needle) != std::string::npos) {
                filteredArray->push_back(row);
            }
        }
        platform::consoleLine("");
    }
    codeTable->reloadData();
}

void BottomTableView::updateSearchResults(ui::SearchController& controller) {
    filterContentForSearchText(controller.searchBar()->text(), "All");
}

void BottomTableView::resignKeyboardHidden() {
    // Ends the search first, so the reload shows the rows that are left once it is inactive.
    searchCon->setActive(false);
    codeTable->reloadData();
}

int BottomTableView::numberOfRowsInSection(ui::TableView&, int /*section*/) {
    return filteredArray ? static_cast<int>(filteredArray->size()) : 0;
}

std::optional<double> BottomTableView::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return VelkHelper::isIpad() ? 80 : 50;
}

std::shared_ptr<ui::View> BottomTableView::viewForFooterInSection(ui::TableView&, int) {
    auto footer = std::make_shared<ui::View>();
    footer->setBackgroundColor(platform::graphics::colors::black);
    return footer;
}

std::shared_ptr<ui::TableViewCell> BottomTableView::cellForRowAt(ui::TableView& tableView,
                                                                 const ui::IndexPath& indexPath) {
    // The static cast relies on setUp having registered PoliceCell under this identifier.
    auto cell =
        std::static_pointer_cast<PoliceCell>(tableView.dequeueReusableCell(reuseIdentifier, indexPath));
    const auto split = splitRadioCode(
        inLetterCase(rowText(filteredArray->at(static_cast<std::size_t>(indexPath.row))), LetterCase::upper));
    const double width = frame().size.width;
    const double height = *heightForRowAt(tableView, indexPath);
    // In a view 400 wide the definition runs from 20 to 220 and the code from 180 to 380. With the
    // code aligned right, both texts keep 20 from their edge.
    cell->codeDefinitionLabel->setFrame({0.05 * width, 0, 0.5 * width, height});
    cell->codeLabel->setFrame(
        {cell->codeDefinitionLabel->frame().size.width - 0.05 * width, 0, 0.5 * width, height});
    cell->codeDefinitionLabel->setText(split.definition);
    cell->codeLabel->setText(split.code);
    cell->codeDefinitionLabel->setTextColor(platform::graphics::colors::white);
    cell->codeLabel->setTextColor(platform::graphics::colors::white);
    cell->codeLabel->setTextAlignment(platform::graphics::TextAlignment::right);
    // A long definition shrinks to fit, down to half its font size.
    cell->codeDefinitionLabel->setAdjustsFontSizeToFitWidth(true);
    cell->codeDefinitionLabel->setMinimumScaleFactor(0.5);
    cell->setBackgroundColor(darkGrey);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

} // namespace harrowmere
