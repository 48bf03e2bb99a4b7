/*
 * Runs the quiz in simulated time, from the first question to the summary and the restart, and
 * checks its settings, its clock text and the encoding of image addresses. openQuiz seeds the
 * random numbers, shows the screen and keeps its question panel, which the other helpers read, so
 * it has to come first. An answer locks the panel for a second before the next question or the
 * summary appears, and the tests wait that long between taps. The clock and address tests call
 * their functions directly and need no window.
 */
#include "games/VelkQuizViewController.h"

#include "games/ConfiguredImageURL.h"
#include "games/LayoutLoading.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Random.h"
#include "runtime/AdSettings.h"
#include "tests/games/GamesFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;

// The settings are pasted right before the child items, so they must be empty or end in a comma.
std::string quiz(const std::string& settings, const std::string& questions) {
    return R"({"itemId":"quiz","itemType":"Velk_screen_quiz","itemNickname":"Quiz",)" + settings +
           R"("childItems":[)" + questions + "]}";
}

// The first question fills four buttons and the second only two, so the number of visible answers
// also tells which of them is shown.
const std::string twoQuestions =
    R"({"questionText":"Capital of France?","correctAnswerText":"Paris","incorrectText1":"Lyon",
        "incorrectText2":"Nice","incorrectText3":"Lille"},
       {"questionText":"Two and two?","correctAnswerText":"4","incorrectText1":"5"})";

class QuizTest : public GamesFixture {
protected:
    std::shared_ptr<VelkQuizViewController> openQuiz(const std::string& settings,
                                                     const std::string& questions) {
        // Seeding before the screen opens makes each run repeat the same draws. The tests still
        // don't count on a certain order of questions and look at the one shown.
        platform::Random::shared().seed(7);
        auto screen = open<VelkQuizViewController>(quiz(settings, questions));
        panel = screen->quizView;
        return screen;
    }
    // A button takes part only at full alpha, since unused ones stay in the panel but are faded
    // out. Wrong answers carry the tag 0, so asking for 0 gives the first visible one; null means
    // that no visible button has the tag.
    std::shared_ptr<ui::Button> buttonTagged(int tag) const {
        for (const auto& button : panel->answerButtons()) {
            if (button->alpha() == 1 && button->tag() == tag) {
                return button;
            }
        }
        return nullptr;
    }
    std::vector<std::string> shownAnswers() const {
        std::vector<std::string> titles;
        for (const auto& button : panel->answerButtons()) {
            if (button->alpha() == 1) {
                titles.push_back(button->title(ui::controlState::Normal).value_or(""));
            }
        }
        return titles;
    }
    // The panel's labels are locked without a check here and in the next two helpers, so a quiz
    // must be open.
    std::string question() const { return panel->questionDisplayTextView.lock()->text(); }
    std::string clockText() const { return panel->timerLabel.lock()->text(); }
    std::string scoreText() const { return panel->scoreLabel.lock()->text(); }
    // Goes through the direct subviews in their order and skips those that are no labels, such as
    // the button, so the texts come out in the order in which they were added.
    std::vector<std::string> summaryTexts(const VelkQuizViewController& screen) const {
        std::vector<std::string> texts;
        for (const auto& subview : screen.endView->subviews()) {
            if (const auto label = std::dynamic_pointer_cast<ui::Label>(subview)) {
                texts.push_back(label->text());
            }
        }
        return texts;
    }
    void tapAnswer(const std::shared_ptr<ui::Button>& button) {
        // A fatal check ends only this helper; the test that called it goes on after the failure.
        ASSERT_NE(button, nullptr);
        touches().tap(*button);
    }

    std::shared_ptr<QuizQuestionsView> panel;
};

TEST_F(QuizTest, AQuestionTakesOneTapThenTheNextComesAndTheSummaryEndsTheRun) {
    platform::ConsoleCapture console;
    AdSettings::shared().interstitialShowRate = 7;
    AdSettings::shared().quizInterstitialRate = 40;
    const auto screen = openQuiz(R"("quizPointsPerAnswer":"5",)", twoQuestions);
    EXPECT_EQ(AdSettings::shared().interstitialShowRate, 40) << "the quiz's own rate while it shows";
    ASSERT_EQ(screen->quizView->superview(), screen->view());

    const bool franceFirst = question() == "Capital of France?";
    // Paris has three wrong answers beside it and 4 has just one, which makes four or two visible
    // buttons.
    EXPECT_EQ(shownAnswers().size(), franceFirst ? 4u : 2u);
    EXPECT_EQ(buttonTagged(QuizQuestionsView::correctAnswerTag)->currentTitle(), franceFirst ? "Paris" : "4");
    settle(2);
    EXPECT_EQ(clockText(), "00 : 02");

    const auto wrong = buttonTagged(0);
    tapAnswer(wrong);
    EXPECT_TRUE(console.contains("incorrect"));
    EXPECT_EQ(wrong->backgroundColor(), platform::graphics::colors::red);
    EXPECT_EQ(wrong->titleColor(ui::controlState::Normal), platform::graphics::colors::white);
    ASSERT_NE(wrong->layer().animationForKey("position"), nullptr) << "a wrong answer shakes";
    const auto right = buttonTagged(QuizQuestionsView::correctAnswerTag);
    // The panel is locked by now, so even the right answer neither scores nor shakes.
    tapAnswer(right);
    EXPECT_EQ(scoreText(), "0 pts") << "answering is locked after the first tap";
    EXPECT_EQ(right->layer().animationForKey("position"), nullptr);

    // One second is the pause after an answer; then the next question is in place.
    settle(1);
    EXPECT_EQ(question(), franceFirst ? "Two and two?" : "Capital of France?");
    EXPECT_EQ(wrong->backgroundColor(), platform::graphics::colors::clear) << "buttons are reset";
    render("quiz-question.png");
    const auto secondRight = buttonTagged(QuizQuestionsView::correctAnswerTag);
    tapAnswer(secondRight);
    EXPECT_EQ(scoreText(), "5 pts");
    EXPECT_EQ(secondRight->backgroundColor(), platform::graphics::colors::white)
        << "a right answer takes its title colour, white by default";
    settle(1);

    ASSERT_NE(screen->endView, nullptr);
    EXPECT_TRUE(console.contains("end of quiz"));
    // One of two answers was right, for 5 points. The time adds up from the waits: 2 seconds
    // before the first tap and 1 after each of the two, which makes 4.
    EXPECT_EQ(summaryTexts(*screen),
              (std::vector<std::string>{"QUIZ COMPLETE", "Answers: 1/2", "Points: 5 pts", "Time: 00 : 04"}));
    EXPECT_EQ(screen->view()->subviews().back(), screen->endView);
    render("quiz-summary.png");
    settle(3);
    EXPECT_EQ(clockText(), "00 : 04") << "the clock stopped at the end";

    touches().tap(*connected(panel->restartButton, "restartBttn"));
    EXPECT_EQ(screen->endView, nullptr) << "restart takes the old summary away";
    // The restart puts in a text without spaces around the colon, and the running clock writes its
    // own form from the next tick on.
    EXPECT_EQ(clockText(), "00:00");
    EXPECT_EQ(scoreText(), "0 pts");
    EXPECT_TRUE(panel->canClick);
    settle(1);
    EXPECT_EQ(clockText(), "00 : 01");

    window->setRootViewController(nullptr);
    settle();
    EXPECT_EQ(AdSettings::shared().interstitialShowRate, 7)
        << "the shared rate comes back when the quiz leaves";
}

TEST_F(QuizTest, RestartDuringThePauseCancelsTheStepToTheNextQuestion) {
    const auto screen = openQuiz("", twoQuestions);
    const std::string first = question();
    tapAnswer(buttonTagged(QuizQuestionsView::correctAnswerTag));
    // Half of the pause has passed, so the step to the next question is still pending when restart
    // is tapped.
    settle(0.5);
    touches().tap(*connected(panel->restartButton, "restartBttn"));
    const std::string restartedWith = question();
    // The pending step would have come 0.5 seconds into this wait. Had it survived the restart,
    // the question would now be the other one.
    settle(1.5);
    EXPECT_EQ(question(), restartedWith);
    EXPECT_TRUE(panel->canClick);
    EXPECT_EQ(buttonTagged(QuizQuestionsView::correctAnswerTag)->backgroundColor(),
              platform::graphics::colors::clear);
}

TEST_F(QuizTest, SettingsAndQuestionsThatAreMissingOrMistypedLeaveTheGamePlayable) {
    struct Case {
        const char* name;
        std::string settings;
        std::string questions;
        std::vector<std::string> firstAnswers;
        // Twice the points of one answer, so -5 gives -10, and points that are ignored count as 0.
        std::string scoreAfterTwoRight;
        bool skips = false;
    };
    // Points have to be a text holding a whole number. In the last case two of the four questions
    // have no right answer text, so two answers are enough to reach the end with 2 points.
    const std::vector<Case> cases{
        {"negative points subtract",
         R"("quizPointsPerAnswer":"-5",)",
         R"({"correctAnswerText":"A"},{"correctAnswerText":"A"})",
         {"A"},
         "-10 pts"},
        {"points given as a number are ignored",
         R"("quizPointsPerAnswer":5,)",
         R"({"correctAnswerText":"A"},{"correctAnswerText":"A"})",
         {"A"},
         "0 pts"},
        {"points that are no whole number are ignored",
         R"("quizPointsPerAnswer":"2.5",)",
         R"({"correctAnswerText":"A"},{"correctAnswerText":"A"})",
         {"A"},
         "0 pts"},
        {"questions without a right answer text are skipped",
         R"("quizPointsPerAnswer":"1",)",
         R"({"correctAnswerText":"A"},{"questionText":"no answers"},{"correctAnswerText":7,"incorrectText1":"B"},
            {"correctAnswerText":"A"})",
         {"A"},
         "2 pts",
         true},
    };
    for (const auto& test : cases) {
        // A new capture for each case keeps a skip message of one quiz from counting for another.
        platform::ConsoleCapture console;
        const auto screen = openQuiz(test.settings, test.questions);
        EXPECT_EQ(shownAnswers(), test.firstAnswers) << test.name;
        // With no wrong answers to go beside it, the right one has to be on the first button.
        EXPECT_EQ(panel->answerButton1.lock()->tag(), QuizQuestionsView::correctAnswerTag) << test.name;
        for (int answered = 0; answered < 2; ++answered) {
            tapAnswer(buttonTagged(QuizQuestionsView::correctAnswerTag));
            settle(1);
        }
        EXPECT_EQ(scoreText(), test.scoreAfterTwoRight) << test.name;
        EXPECT_EQ(console.contains("skipped a question without a \"correctAnswerText\""), test.skips)
            << test.name;
        ASSERT_NE(screen->endView, nullptr) << test.name;
    }
}

TEST_F(QuizTest, AQuizWithoutQuestionsShowsItsSummaryOnTop) {
    const auto screen = openQuiz("", "");
    ASSERT_NE(screen->endView, nullptr);
    EXPECT_EQ(screen->view()->subviews().back(), screen->endView);
    // The title is the first text of the summary and the answers are the second.
    EXPECT_EQ(summaryTexts(*screen)[1], "Answers: 0/0");
    // The OK button is the last subview of the summary. Tapping it takes the summary off the
    // screen, though endView still refers to it.
    touches().tap(*screen->endView->subviews().back());
    EXPECT_EQ(screen->endView->superview(), nullptr) << "OK removes the summary";
}

TEST(QuizClockTest, MinutesKeepCountingPastTheHour) {
    // There is no field for hours: 3600 seconds are 60 minutes and 6000 are 100, where the minutes
    // simply grow to three digits.
    for (const auto& [seconds, text] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, "00 : 00"}, {65, "01 : 05"}, {3599, "59 : 59"}, {3600, "60 : 00"}, {6000, "100 : 00"}}) {
        EXPECT_EQ(VelkQuizViewController::clockText(seconds), text) << seconds;
    }
}

TEST(ConfiguredImageURLTest, ValidEscapesStayAndEverythingElseIsEncoded) {
    // A percent sign stays only when two hexadecimal digits follow it, so %20 is kept while the
    // one in 100%.png and the one in %zz become %25. Other text is encoded byte by byte, which
    // gives the two bytes of the accented letter two escapes.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
             {"http://a.test/a b.png", "http://a.test/a%20b.png"},
             {"http://a.test/a%20b.png", "http://a.test/a%20b.png"},
             {"http://a.test/100%.png", "http://a.test/100%25.png"},
             {"http://a.test/%zz#x.png", "http://a.test/%25zz%23x.png"},
             {"http://a.test/caf\xC3\xA9.png", "http://a.test/caf%C3%A9.png"}}) {
        const auto url = configuredImageURL(text);
        ASSERT_TRUE(url.has_value()) << text;
        EXPECT_EQ(url->absoluteString(), expected);
    }
    EXPECT_FALSE(configuredImageURL("").has_value());
    // This byte can't occur in UTF-8, so there is no text to make an address from.
    EXPECT_FALSE(configuredImageURL("\xFF").has_value());
}

} // namespace
} // namespace harrowmere::fixtures
