#pragma once

#include "foundation/VelkViewController.h"
#include "games/TruthOrDarePool.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

#include <memory>
#include <vector>

namespace harrowmere {

// Truth or dare with two big buttons: the first press grows the pressed button into a card
// with a random entry and shrinks both buttons to circles below it; every later press flips
// the card to the next entry in the pressed button's colour. Each press requests an ad.
class TruthOrDareViewController : public VelkViewController {
public:
    TruthOrDareViewController();

    std::vector<std::shared_ptr<VelkItem>> childItems;
    TruthOrDarePool truths{[this] { return cycle(true); }};
    TruthOrDarePool dares{[this] { return cycle(false); }};
    std::shared_ptr<platform::ui::Button> truthButton;
    std::shared_ptr<platform::ui::Button> dareButton;
    std::shared_ptr<platform::ui::Label> orLabel;
    std::shared_ptr<platform::ui::View> displayView;
    // The card's text: a label, so that a long entry shrinks and ends with "…" on the card
    // rather than running past it.
    std::shared_ptr<platform::ui::Label> displayTextView;
    bool firstClick = true;
    double previousRate = 0;
    bool firstTimeLoad = true;

    static constexpr const char* noTruthsText = "No truths to draw";
    static constexpr const char* noDaresText = "No dares to draw";

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void truthHit();
    void dareHit();
    void showFirstCard(bool truth);
    void flipCard(bool truth);
    void drawTruthOrDare(bool truth);

private:
    std::shared_ptr<TruthOrDareViewController> self();
    std::vector<std::string> cycle(bool truth) const;
    void press(bool truth);
    const std::shared_ptr<platform::ui::Button>& pressedButton(bool truth) const {
        return truth ? truthButton : dareButton;
    }
};

} // namespace harrowmere
