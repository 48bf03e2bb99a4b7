/*
 * Shows the screen's child items as a table of videos and plays the chosen one after an ad
 * attempt. A tap stores the row and asks for an ad; a failed attempt or the closing of the ad then
 * plays that row. The first play of a video looks up its direct link, which is kept in the video's
 * entry so that later plays skip the lookup.
 */
#include "media/VelkYouTubePlaylist.h"

#include "foundation/ImageViewLoading.h"
#include "foundation/ItemSettings.h"
#include "media/VideoCell.h"
#include "media/VideoPresentation.h"
#include "media/links/YouTubeDownloader.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/LocaleNumber.h"
#include "platform/core/SharedFromThis.h"
#include "runtime/ScreenChildItemHelper.h"
#include "runtime/VelkApplication.h"

namespace harrowmere {
namespace {

namespace ui = platform::ui;

constexpr const char* cellIdentifier = "videoCell";

} // namespace

VelkYouTubePlaylist::VelkYouTubePlaylist() : tableView(std::make_shared<ui::TableView>()) {
    tableView->registerCell(cellIdentifier, [] { return VideoCell::make(cellIdentifier); });
}

std::shared_ptr<VelkYouTubePlaylist> VelkYouTubePlaylist::self() {
    return platform::sharedFrom(*this);
}

void VelkYouTubePlaylist::viewDidLoad() {
    // The list is filled before the table gets its data source, so the first row count is already
    // right.
    for (const auto& child : ScreenChildItemHelper::getChildItems(*screenData())) {
        videos.emplace_back(itemText(*child, "youTubeURL"), itemText(*child, "videoName"),
                            itemText(*child, "360Video"));
    }
    VelkViewController::viewDidLoad();
    tableView->setDelegate(self());
    tableView->setDataSource(self());
    view()->addSubview(tableView);
    setDelegate(self());
}

void VelkYouTubePlaylist::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    tableView->setFrame({0, 0, view()->frame().width(), screenHeight()});
}

void VelkYouTubePlaylist::viewDidAppear(bool animated) {
    VelkViewController::viewDidAppear(animated);
    tableView->reloadData();
}

int VelkYouTubePlaylist::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(videos.size());
}

std::optional<double> VelkYouTubePlaylist::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    // Two fallbacks give the same height: a missing setting is read as "75", and text that is no
    // number, such as "tall", ends at 75 too.
    return platform::localeNumber(itemText(*screenData(), "rowHeight").value_or("75")).value_or(75);
}

std::shared_ptr<ui::TableViewCell> VelkYouTubePlaylist::cellForRowAt(ui::TableView& table,
                                                                     const ui::IndexPath& indexPath) {
    // The unchecked cast relies on the constructor registering VideoCell under this same
    // identifier.
    const auto cell =
        std::static_pointer_cast<VideoCell>(table.dequeueReusableCell(cellIdentifier, indexPath));
    const auto& video = videos.at(static_cast<std::size_t>(indexPath.row));
    cell->label->setText(video.name);
    velk_setImageAsync(cell->videoImageView, video.imgUrl);
    return cell;
}

void VelkYouTubePlaylist::didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    setTriedToDisplayInterstitialCompletion({});
    table.deselectRow(indexPath, true);
    // The row has to be stored before the ad is requested, because both outcomes read it. A second
    // tap before the outcome replaces the first.
    rowIndex = indexPath;
    loadInterstitial();
}

// While the ad is on screen the row stays pending, and interstitialDidDismissScreen plays it.
void VelkYouTubePlaylist::triedToDisplayInterstitialWithSuccess(bool success) {
    if (success) {
        platform::consoleLine("Successfully displayed interstitial");
        return;
    }
    playPendingRow();
}

void VelkYouTubePlaylist::interstitialDidDismissScreen() {
    platform::consoleLine("Overriding the interstitial Did Dismiss screen");
    playPendingRow();
}

// The pending row is used once, so that a later ad outcome of this screen does not replay it.
void VelkYouTubePlaylist::playPendingRow() {
    // The range check drops a row that no longer fits: with 5 videos, row 4 plays and row 5 does
    // nothing.
    const auto pending = std::exchange(rowIndex, std::nullopt);
    if (pending && pending->row >= 0 && static_cast<std::size_t>(pending->row) < videos.size()) {
        play(static_cast<std::size_t>(pending->row));
    }
}

void VelkYouTubePlaylist::play(std::size_t row) {
    auto& video = videos[row];
    if (video.sourceURL) {
        presentVideo(*this, video);
        return;
    }
    const ui::IndexPath indexPath{0, static_cast<int>(row)};
    std::weak_ptr<VideoCell> weakCell;
    // The table may have no cell for a row that is out of sight. The lookup then runs without a
    // spinner, and the empty weak reference makes its removal a no-op.
    if (const auto cell = std::dynamic_pointer_cast<VideoCell>(tableView->cellForRowAt(indexPath))) {
        cell->contentView()->addSubview(cell->indicator);
        weakCell = cell;
    }
    // The callback captures the row number and not the reference to the entry, which would dangle
    // if the screen were released during the lookup. The number stays valid because the list is
    // filled once, in viewDidLoad.
    YouTubeDownloader::getDirectLink(
        video.url, [weak = std::weak_ptr(self()), row, weakCell](std::optional<platform::Url> link) {
            // A failure is answered too, so that the spinner does not turn for ever.
            if (const auto cell = weakCell.lock()) {
                cell->indicator->removeFromSuperview();
            }
            const auto screen = weak.lock();
            if (!screen || !link) {
                return;
            }
            // The link is stored before presenting, since presentVideo gets the entry itself. A
            // failed lookup stores nothing, so the next tap tries again.
            screen->videos[row].sourceURL = std::move(link);
            presentVideo(*screen, screen->videos[row]);
        });
}

} // namespace harrowmere
