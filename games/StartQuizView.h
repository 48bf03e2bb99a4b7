/*
 * A panel with an image and a start button, whose tap goes to a weakly held delegate.
 */
#pragma once

#include "games/NibBackedView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

#include <memory>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

class StartQuizViewDelegate {
public:
    virtual void startQuizNow() = 0;

protected:
    // Protected and not virtual: outside code cannot delete an implementer through this interface.
    ~StartQuizViewDelegate() = default;
};

// The quiz's start panel, from the layout "QuizStartScreen".
class StartQuizView : public NibBackedView {
public:
    static constexpr const char* nibName = "QuizStartScreen";

    static void registerLayout(platform::ui::LayoutRegistry& layouts);

    // Weak, so that the panel does not keep its listener alive.
    std::weak_ptr<StartQuizViewDelegate> delegate;
    std::weak_ptr<platform::ui::ImageView> startImage;
    std::weak_ptr<platform::ui::Button> startButton;

    void xibSetup();
    void startClicked();
};

} // namespace harrowmere
