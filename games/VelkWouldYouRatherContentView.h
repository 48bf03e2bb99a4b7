#pragma once

#include "games/ProportionalView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/View.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

class VelkWouldYouRatherViewDelegate {
public:
    // The card asks for an ad attempt; `completion`, when given, runs once the attempt ends.
    virtual void wouldLikeToPresentInterstitial(std::function<void()> completion) = 0;
    // The card is done and wants the next pair.
    virtual void wantsToResetView() = 0;

protected:
    ~VelkWouldYouRatherViewDelegate() = default;
};

// A would-you-rather card, from the layout "VelkWouldYouRatherContentView": a tap flips it to
// invented vote shares for both questions and back; Skip / Next asks for the next pair after an
// ad attempt.
class VelkWouldYouRatherContentView : public ProportionalView {
public:
    static constexpr const char* nibName = "VelkWouldYouRatherContentView";
    static void registerLayout(platform::ui::LayoutRegistry& layouts);

    std::weak_ptr<platform::ui::View> containerView;
    std::weak_ptr<platform::ui::Button> skipNextButton;
    std::weak_ptr<platform::ui::Label> bottomVotesLabel;
    std::weak_ptr<platform::ui::Label> bottomQuestionLabel;
    std::weak_ptr<platform::ui::Label> topVotesLabel;
    std::weak_ptr<platform::ui::Label> topQuestionLabel;
    std::weak_ptr<platform::ui::LayoutConstraint> topSlideOutViewWidthConstraint;
    std::weak_ptr<platform::ui::LayoutConstraint> bottomSlideOutViewWidthConstraint;
    std::weak_ptr<platform::ui::LayoutConstraint> bottomQuestionLabelVerticalPositionConstraint;
    std::weak_ptr<platform::ui::LayoutConstraint> topQuestionLabelVerticalPositionConstraint;
    std::weak_ptr<platform::ui::LayoutConstraint> topVotesLabelVerticalPositionConstraint;
    std::weak_ptr<platform::ui::LayoutConstraint> bottomVotesLabelVerticalPositionConstraint;
    bool isFlipped = false;
    std::weak_ptr<VelkWouldYouRatherViewDelegate> delegate;

    // Connecting these outlets gives them their border, shadow and, for the card face, the tap.
    void setContainerView(const std::shared_ptr<platform::ui::View>& view);
    void setSkipNextButton(const std::shared_ptr<platform::ui::Button>& button);

    void animateFlip();
    void skipOrNextTapped();
    void showVotes();
    void hideVotes();
    void fillVoteLabels();
    // The whole percent before "%\n" in the label's text.
    static std::optional<int> votePercentage(const platform::ui::Label& label);

private:
    std::shared_ptr<VelkWouldYouRatherContentView> self();
    std::array<std::shared_ptr<platform::ui::Label>, 4> labels() const;
    void fadeLabels(double alpha, std::function<void()> then);
    // Widens (+1) or narrows (-1) the slide-out views by the losing share of each answer.
    void slideOut(double direction);
    void layOutVoteAreas(std::function<void()> then);

    // A flip runs from the tap until its card side is shown; taps meanwhile are ignored.
    bool flipping_ = false;
};

} // namespace harrowmere
