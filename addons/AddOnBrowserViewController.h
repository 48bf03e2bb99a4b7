#pragma once

#include "addons/VelkDownloaderView.h"
#include "foundation/VelkViewController.h"
#include "platform/core/Result.h"
#include "platform/core/Url.h"
#include "platform/ui/views/TableView.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harrowmere {

class PackRenewal;

// The add-on browser: its first level makes sure the add-on named by "addOnURL" lies unpacked
// in the documents folder (fetching and unpacking it when it is not there yet) and lists it;
// each deeper level lists one folder. Rows open folders, JSON files in the explorers, pack
// archives and images; the action button exports the whole add-on to the game.
class AddOnBrowserViewController : public VelkViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate {
public:
    // Told when the export could give no pack new identifiers.
    static constexpr std::string_view exportedUnchangedText =
        "The pack could not be given new identifiers; it was exported unchanged.";

    std::shared_ptr<platform::ui::TableView> fileBrowserTable;
    std::shared_ptr<platform::ui::Label> fileBrowserEmptyLabel;
    std::shared_ptr<VelkDownloaderView> downloaderView;
    bool isInitialPluginLaunch = true;
    std::vector<std::string> filesAtDir;

    bool isEmpty();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

    // Fetching and unpacking.
    void loadAddOn();
    void startDownload(const platform::Url& addOnURL, const platform::Url& destinationURL);
    void unpackAddOn(const platform::Url& archive);

    // The list.
    void setUpTable();
    void reloadTable();
    void addButtonTapped();

    int numberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                              const platform::ui::IndexPath&) override;
    bool supportsSwipeToDelete(platform::ui::TableView&) override { return true; }
    void commitEditingStyle(platform::ui::TableView&, platform::ui::TableViewCellEditingStyle,
                            const platform::ui::IndexPath&) override;
    std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    std::optional<std::string>
    titleForDeleteConfirmationButtonForRowAt(platform::ui::TableView&,
                                             const platform::ui::IndexPath&) override;
    void scrollViewDidEndDragging(platform::ui::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ui::ScrollView&) override;

private:
    std::shared_ptr<AddOnBrowserViewController> self();
    void installExportButton();
    std::optional<std::string> setting(std::string_view key) const;
    void showAlert(const std::string& title, std::optional<std::string> message = std::nullopt);
    void showUnpackFailure();
    void applySettings();
    void handleDownload(const platform::Url& destinationURL,
                        const platform::Result<std::filesystem::path>& downloaded);
    void openFolder(const std::string& name);
    void openPackArchive(const std::string& name);
    void openJsonFile(const std::string& name);
    void presentImageViewerAlertWithCellAtIndexPath(const platform::ui::IndexPath& indexPath);
    void deleteRow(const platform::ui::IndexPath& indexPath);
    void setRowIcon(const std::shared_ptr<platform::ui::ImageView>& view, const std::string& name);
    // Renews the manifests of the add-on's packs into `renewal`, then packs the add-on.
    std::optional<platform::Url> exportArchive(PackRenewal& renewal);
};

} // namespace harrowmere
