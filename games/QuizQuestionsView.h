#pragma once

#include "games/NibBackedView.h"
#include "platform/ui/events/PropertyAnimation.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TextView.h"
#include "runtime/VelkItem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

class QuizQuestionViewDelegate {
public:
    virtual void answerSelectedWithCorrect(bool correct, platform::ui::Button& selectedButton) = 0;
    virtual void endOfQuiz() = 0;
    virtual void restartQuiz() = 0;

protected:
    ~QuizQuestionViewDelegate() = default;
};

// The quiz's question panel, from the layout "QuizQuestionScreen": it shows the first remaining
// question with its answers shuffled onto up to four buttons, takes the first tap only, shakes
// a wrong answer and drops each question once shown.
class QuizQuestionsView : public NibBackedView {
public:
    static constexpr const char* nibName = "QuizQuestionScreen";
    // Marks the button that carries the right answer.
    static constexpr int correctAnswerTag = 1000;

    static void registerLayout(platform::ui::LayoutRegistry& layouts);
    // A question can be played, and is shown, only when it has a right answer.
    static bool isPlayable(const VelkItem& question);

    std::weak_ptr<QuizQuestionViewDelegate> delegate;
    // The questions still to show.
    std::vector<std::shared_ptr<VelkItem>> childItems;
    std::string correctAnswer;
    platform::ui::PropertyAnimation animation{.keyPath = "position"};
    bool canClick = true;

    std::weak_ptr<platform::ui::View> qView;
    std::weak_ptr<platform::ui::View> aView;
    std::weak_ptr<platform::ui::View> timerView;
    std::weak_ptr<platform::ui::Label> timerLabel;
    std::weak_ptr<platform::ui::Label> scoreLabel;
    std::weak_ptr<platform::ui::Button> restartButton;
    std::weak_ptr<platform::ui::ImageView> questionImage;
    std::weak_ptr<platform::ui::TextView> questionDisplayTextView;
    std::weak_ptr<platform::ui::Button> answerButton1;
    std::weak_ptr<platform::ui::Button> answerButton2;
    std::weak_ptr<platform::ui::Button> answerButton3;
    std::weak_ptr<platform::ui::Button> answerButton4;

    // The four answer buttons in order; the layout must connect them all.
    std::array<std::shared_ptr<platform::ui::Button>, 4> answerButtons() const;

    void xibSetup();
    void restart();
    // The action of every answer button.
    void answerClicked(platform::ui::Button& sender);
    // Shows the next question that has a right answer, or tells the delegate the quiz ended.
    void displayQuestion();
    void applyZigZagEffectGivenView(platform::ui::View& view);

private:
    void applyShakeEffect(platform::ui::View& view);
    void loadQuestionImage(const VelkItem& question);

    // Counts shown questions, so that a late image of an earlier one is dropped.
    std::uint64_t questionNumber_ = 0;
};

} // namespace harrowmere
