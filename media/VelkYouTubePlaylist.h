#pragma once

#include "foundation/VelkViewController.h"
#include "media/Video.h"
#include "platform/ui/views/TableView.h"

#include <memory>
#include <optional>
#include <vector>

namespace harrowmere {

// A list of configured videos, each row with its thumbnail and name. A tap gives a full-screen
// ad its chance, then plays the row's video flat or in the 360-degree player; a resolved
// playable address is kept for later taps.
class VelkYouTubePlaylist : public VelkViewController,
                            public VelkViewControllerDelegate,
                            public platform::ui::TableViewDataSource,
                            public platform::ui::TableViewDelegate {
public:
    VelkYouTubePlaylist();

    std::vector<Video> videos;
    std::shared_ptr<platform::ui::TableView> tableView;
    // The tap waiting for its ad attempt to end; used once.
    std::optional<platform::ui::IndexPath> rowIndex;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    int numberOfRowsInSection(platform::ui::TableView& table, int section) override;
    std::shared_ptr<platform::ui::TableViewCell>
    cellForRowAt(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAt(platform::ui::TableView& table,
                                         const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAt(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;

    void triedToDisplayInterstitialWithSuccess(bool success) override;
    void interstitialDidDismissScreen() override;

private:
    std::shared_ptr<VelkYouTubePlaylist> self();
    void playPendingRow();
    void play(std::size_t row);
};

} // namespace harrowmere
