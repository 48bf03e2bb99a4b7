#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/controllers/SearchController.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TableView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// One radio code: the code on the right, its meaning on the left, upper-cased.
class PoliceCell : public platform::ui::TableViewCell {
public:
    PoliceCell(platform::ui::TableViewCellStyle style, std::string identifier);

    std::shared_ptr<platform::ui::Label> codeDefinitionLabel = std::make_shared<platform::ui::Label>();
    std::shared_ptr<platform::ui::Label> codeLabel = std::make_shared<platform::ui::Label>();

    void didMoveToSuperview() override;
};

// A row text split into its code and its definition: "10-4 Acknowledged" gives "10-4" and
// " Acknowledged", "Code 3 Lights" gives "Code 3" and " Lights"; both empty without a blank
// after the code.
struct RadioCode {
    std::string code;
    std::string definition;

    bool operator==(const RadioCode&) const = default;
};
RadioCode splitRadioCode(const std::string& rowText);

// The searchable table of police radio codes from the bundle's "codesJSON.txt".
class BottomTableView : public platform::ui::View,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate,
                        public platform::ui::SearchResultsUpdating {
public:
    static constexpr const char* rowTextKey = "10-0 Caution";
    static constexpr const char* reuseIdentifier = "cell";

    using View::View;

    std::shared_ptr<platform::ui::TableView> codeTable = std::make_shared<platform::ui::TableView>();
    std::optional<std::vector<platform::Json>> codeArray;
    std::optional<std::vector<platform::Json>> filteredArray;
    const std::shared_ptr<platform::ui::SearchController> searchCon =
        std::make_shared<platform::ui::SearchController>();

    void layoutSubviews() override;
    void filterContentForSearchText(const std::string& searchText, const std::string& scope);
    void resignKeyboardHidden();

    int numberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                              const platform::ui::IndexPath&) override;
    std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView&, int) override { return 10; }
    std::optional<double> heightForFooterInSection(platform::ui::TableView&, int) override { return 0; }
    std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&, int) override;
    void updateSearchResults(platform::ui::SearchController& controller) override;

private:
    void setUp();
    void loadCodes();

    bool setUp_ = false;
    platform::ObserverSubscription keyboardObserver_;
};

} // namespace harrowmere
