#pragma once

#include "games/ProportionalView.h"
#include "games/VelkWishbonePluginVote.h"
#include "platform/core/JsonAccess.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/TableViewCell.h"

#include <memory>
#include <optional>

namespace platform::ui {
class LayoutRegistry;
class TableView;
class TapGestureRecognizer;
} // namespace platform::ui

namespace harrowmere {

class VelkWishbonePluginContentViewTableViewCell;

// What the row's menu answers: the row is hidden on this screen, and nothing is reported.
namespace hiddenReplies {
inline constexpr const char* flag =
    "This post is now hidden here. It has not been flagged or sent for review.";
inline constexpr const char* block = "This post is now hidden here. Its user has not been blocked.";
inline constexpr const char* remove =
    "This post is now hidden here. It has not been removed for anyone else.";
} // namespace hiddenReplies

class VelkWishbonePluginContentViewTableViewCellDelegate {
public:
    // The row's vote animation has ended.
    virtual void tableViewCellWillScrollTableView(VelkWishbonePluginContentViewTableViewCell& cell) = 0;
    // The user chose to take the row off the list.
    virtual void tableViewCellNeedsDeletion(VelkWishbonePluginContentViewTableViewCell& cell) = 0;
    // The votes of the list the row belongs to.
    virtual VotesByRow& votesByRow() = 0;

protected:
    ~VelkWishbonePluginContentViewTableViewCellDelegate() = default;
};

// One question of the two-picture poll, from the layout
// "VelkWishbonePluginContentViewTableViewCell": a tap on either picture votes for it and shows
// invented shares as bars, the position in the list and an invented vote count, and a menu hides
// the row.
class VelkWishbonePluginContentViewTableViewCell : public platform::ui::TableViewCell {
public:
    static constexpr const char* nibName = "VelkWishbonePluginContentViewTableViewCell";
    static void registerLayout(platform::ui::LayoutRegistry& layouts);

    using TableViewCell::TableViewCell;

    std::weak_ptr<platform::ui::ImageView> imageView1;
    std::weak_ptr<platform::ui::ImageView> imageView2;
    std::weak_ptr<platform::ui::Label> titleLabel;
    std::weak_ptr<platform::ui::Label> leftPercentageLabel;
    std::weak_ptr<platform::ui::Label> rightPercentageLabel;
    std::weak_ptr<platform::ui::LayoutConstraint> leftBarHeightConstraint;
    std::weak_ptr<platform::ui::LayoutConstraint> rightBarHeightConstraint;
    std::weak_ptr<platform::ui::LayoutConstraint> rightCircleWidthConstraint;
    std::weak_ptr<platform::ui::View> leftBarView;
    std::weak_ptr<platform::ui::View> rightBarView;
    std::weak_ptr<platform::ui::View> rightCircleView;
    std::weak_ptr<platform::ui::View> leftCircleView;
    std::weak_ptr<platform::ui::Label> numberTrackerLabel;
    std::weak_ptr<platform::ui::Label> borderLine;
    std::weak_ptr<VelkWishbonePluginContentViewTableViewCellDelegate> delegate;
    int indexPathRow = 0;
    std::weak_ptr<platform::ui::View> tapDrawingView;
    std::weak_ptr<platform::ui::Label> numberVotesLabel;

    // The layout's hooks when it connects these outlets.
    void setBorderedLabel(const std::shared_ptr<platform::ui::Label>& label, bool trackerLabel);
    void setTapDrawingView(const std::shared_ptr<platform::ui::View>& view);
    void setNumberVotesLabel(const std::shared_ptr<platform::ui::Label>& label);

    // Shows the row as the poll's `row` of `count`, with that row's object of the list.
    void fill(const platform::Json& item, int row, int count);
    void viewTapped(platform::ui::TapGestureRecognizer& recognizer);
    void settingsTapped();
    // Shows the row's vote, making it with the given side (left without one) when the row has
    // none.
    void displayVote(std::optional<bool> selectedLeft);
    void clearVoteDisplay();

    void layoutSubviews() override;

private:
    std::shared_ptr<VelkWishbonePluginContentViewTableViewCell> self();
    // Half the tap area's height at full share.
    void setBarHeights(const VelkWishbonePluginVote& vote);

    std::weak_ptr<ProportionalView> layout_;
    // A row without a list keeps its own vote.
    VotesByRow unlistedVotes_;
    // The vote the row shows, if any.
    std::optional<VelkWishbonePluginVote> shownVote_;
};

} // namespace harrowmere
