#pragma once

#include "foundation/VelkViewController.h"
#include "games/QuizQuestionsView.h"
#include "games/StartQuizView.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/Color.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace harrowmere {

// The timed quiz over the questions its item lists as child items: one question at a time with
// a running clock and the score, a one-second pause after each answer, an ad attempt at each
// question change at the quiz's own rate, and a summary at the end.
class VelkQuizViewController : public VelkViewController,
                               public StartQuizViewDelegate,
                               public QuizQuestionViewDelegate {
public:
    VelkQuizViewController();

    // All questions of the run, in their shuffled order.
    std::vector<std::shared_ptr<VelkItem>> childItems;
    double questionFontSize = 17;
    double answerFontSize = 14;
    platform::graphics::Color fontQuestionColor = platform::graphics::colors::black;
    platform::graphics::Color fontAnswerQuestionColor = platform::graphics::colors::black;
    platform::graphics::Color answerButtonColor = platform::graphics::colors::white;
    platform::graphics::Color incorrectButtonColor = platform::graphics::colors::red;
    std::int64_t pointsPerQuestion = 0;
    bool hasRan = false;
    std::shared_ptr<StartQuizView> startScreenView = NibBackedView::made<StartQuizView>();
    std::shared_ptr<QuizQuestionsView> quizView = NibBackedView::made<QuizQuestionsView>();
    std::int64_t seconds = 0;
    platform::ScheduledTimer timer;
    std::shared_ptr<platform::ui::View> endView;
    std::int64_t answersCorrect = 0;
    std::int64_t score = 0;
    double previousRate = 0;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void startQuizNow() override;
    void answerSelectedWithCorrect(bool correct, platform::ui::Button& selectedButton) override;
    void endOfQuiz() override;
    void restartQuiz() override;

    void updateTimer();
    void displayNextQuestion();
    void removeEndView();

    // "MM : SS", minutes counting on past an hour.
    static std::string clockText(std::int64_t seconds);

private:
    std::shared_ptr<VelkQuizViewController> self();
    void readSettings();
    void styleQuizPanels();
    void resetAnswerButtons();
    void startClock();
    void showFirstQuestion();
    // The summary's total: the questions the panel shows, every one that has a right answer.
    std::size_t questionsShown() const;

    platform::ScheduledTimer nextQuestionTimer_;
};

} // namespace harrowmere
