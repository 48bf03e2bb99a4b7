#pragma once

#include "foundation/VelkViewController.h"
#include "games/AddTruthOrDareView.h"
#include "games/DraggableView.h"
#include "games/TruthOrDarePool.h"
#include "platform/ui/views/Button.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// Truth or dare with swipe cards: a card over two tilted decoy cards, TRUTH and DARE buttons
// below. Swiping the card left or pressing TRUTH deals a random truth, right or DARE a random
// dare, from the item's child items and the users' own entries; every entry shows once per
// cycle. Each dealt card, and each close of the share sheet, gives an ad its chance at the
// truth-or-dare rate.
class VelkModernTruthOrDare : public VelkViewController,
                              public DraggableViewProtocol,
                              public AddTruthOrDareDelegate {
public:
    VelkModernTruthOrDare();

    std::shared_ptr<DraggableView> moveView = std::make_shared<DraggableView>();
    std::shared_ptr<platform::ui::View> farBackView = std::make_shared<platform::ui::View>();
    std::shared_ptr<platform::ui::View> viewDirectlyBehindCard = std::make_shared<platform::ui::View>();
    std::shared_ptr<platform::ui::Button> truthButton = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::Button> dareButton = std::make_shared<platform::ui::Button>();
    std::vector<std::shared_ptr<VelkItem>> childItems;
    // Filled at load from the child items and the stored user entries, shuffled.
    TruthOrDarePool truths{[this] { return cycle(true); }};
    TruthOrDarePool dares{[this] { return cycle(false); }};
    std::shared_ptr<platform::ui::View> alphaDarkView;
    double previousRate = 0;
    std::shared_ptr<platform::ui::Button> shareButton = std::make_shared<platform::ui::Button>();
    std::optional<platform::graphics::Rect> originalFrame;
    bool firstPress = false;
    std::shared_ptr<platform::ui::View> addView = std::make_shared<platform::ui::View>();
    bool buttonsEnabled = true;

    // What an empty pool's card says.
    static constexpr const char* noTruthsText = "No truths to draw yet";
    static constexpr const char* noDaresText = "No dares to draw yet";

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void truthClicked();
    void dareClicked();
    void takeScreenShot();
    void addTruthOrDare();
    void dismissAddTruthOrDare();

    void truthCardSwiped() override;
    void dareCardSwiped() override;
    void savedNewTruthOrDareWithTruthOrDareString(const std::string& text, bool truth) override;
    void exitSavedNewTruthOrDare() override;

    void nextTruthOrDare(bool truth);

private:
    std::shared_ptr<VelkModernTruthOrDare> self();
    TruthOrDarePool& pool(bool truth) { return truth ? truths : dares; }
    // A whole cycle of one kind: the child items' entries, then the users', shuffled.
    std::vector<std::string> cycle(bool truth) const;
    void press(bool truth);
    void dealCard(bool truth);
    void closeForm();

    bool cardsLaidOut_ = false;
};

} // namespace harrowmere
