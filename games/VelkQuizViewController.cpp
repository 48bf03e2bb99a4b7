/*
 * Runs one quiz at a time on a clock and keeps its score. Loading takes the child items, shuffles
 * them and reads the settings; the first layout pass styles the panels and starts the run. From
 * then on the question panel drives the flow: it reports an answer, the screen colours the button
 * and schedules the next question, and when the questions run out the panel calls for the summary.
 * The clock and the answer pause are separate timers, both held as members so that a restart can
 * drop them together with the counters.
 */
#include "games/VelkQuizViewController.h"

#include "foundation/ColorHarmonies.h"
#include "foundation/HexColor.h"
#include "foundation/ItemSettings.h"
#include "foundation/Shuffle.h"
#include "games/LayoutLoading.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Numbers.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Font.h"
#include "runtime/AdSettings.h"
#include "runtime/ScreenChildItemHelper.h"
#include "runtime/VelkHelper.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::Color;
using platform::graphics::Font;

namespace {

constexpr const char* quizFont = "AvenirNext-Medium";
constexpr double answerPause = 1.0;

// Pads to two digits for values from zero up: 7 gives "07", 42 stays "42", and 100 keeps its three
// digits.
std::string twoDigits(std::int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// A missing setting and one that isn't a whole number both come back empty, so the caller's
// value_or default covers the two cases alike.
std::optional<std::int64_t> wholeNumberSetting(const VelkItem& item, std::string_view key) {
    const auto text = itemText(item, key);
    return text ? platform::wholeNumber(*text) : std::nullopt;
}

std::optional<Color> colorSetting(const VelkItem& item, std::string_view key) {
    const auto text = itemText(item, key);
    return text ? std::optional(initWithHexString(*text)) : std::nullopt;
}

// The score stops at the ends of its range rather than wrapping round to the other sign.
std::int64_t saturatingSum(std::int64_t score, std::int64_t points) {
    // Overflow needs both numbers to have the same sign, so the sign of the points alone tells
    // which end was passed. With a score 3 below the maximum and 5 points to add, the result is
    // the maximum.
    std::int64_t sum = 0;
    if (__builtin_add_overflow(score, points, &sum)) {
        return points > 0 ? std::numeric_limits<std::int64_t>::max()
                          : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::shared_ptr<ui::Label> summaryLabel(double y, double width, double height, double x, std::string text) {
    auto label = std::make_shared<ui::Label>(platform::graphics::Rect{x, y, width, height});
    label->setText(std::move(text));
    return label;
}

} // namespace

// Remembers the shared interstitial rate as it stands at construction. viewDidDisappear puts this
// value back after viewDidAppear has replaced it with the quiz's own rate.
VelkQuizViewController::VelkQuizViewController() : previousRate(AdSettings::shared().interstitialShowRate) {}

std::shared_ptr<VelkQuizViewController> VelkQuizViewController::self() {
    return platform::sharedFrom(*this);
}

// 75 seconds give "01 : 15" and 3725 give "62 : 05", since the minutes are never split into hours.
std::string VelkQuizViewController::clockText(std::int64_t seconds) {
    return twoDigits(seconds / 60) + " : " + twoDigits(seconds % 60);
}

void VelkQuizViewController::viewDidLoad() {
    VelkViewController::viewDidLoad();
    childItems = ScreenChildItemHelper::getChildItems(*screenData());
    // Shuffled before the first run here and again by each restart, so the order changes from run
    // to run.
    shuffle(childItems);
    readSettings();
    startScreenView->delegate = self();
    quizView->delegate = self();
}

// The device type picks between two keys for each font size, while colours and points share one
// key. The defaults given here replace the header's initial values: without settings, answer text
// is white and the answer buttons gray. Without a points setting each right answer adds 0, so the
// score stays at 0 while the count of right answers still rises.
void VelkQuizViewController::readSettings() {
    const VelkItem& item = *screenData();
    const bool tablet = VelkHelper::isIpad();
    questionFontSize =
        static_cast<double>(wholeNumberSetting(item, tablet ? "quizQuestionFontSizeLargeDevice"
                                                            : "quizQuestionFontSizeSmallDevice")
                                .value_or(17));
    answerFontSize = static_cast<double>(
        wholeNumberSetting(item, tablet ? "quizButtonFontSizeLargeDevice" : "quizButtonFontSizeSmallDevice")
            .value_or(14));
    fontQuestionColor =
        colorSetting(item, "quizFontColorQuestions").value_or(platform::graphics::colors::black);
    fontAnswerQuestionColor =
        colorSetting(item, "quizFontColorAnswers").value_or(platform::graphics::colors::white);
    answerButtonColor =
        colorSetting(item, "quizButtonColorAnswers").value_or(platform::graphics::colors::gray);
    incorrectButtonColor =
        colorSetting(item, "quizButtonColorIncorrect").value_or(platform::graphics::colors::red);
    pointsPerQuestion = wholeNumberSetting(item, "quizPointsPerAnswer").value_or(0);
}

void VelkQuizViewController::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    // Layout can run many times, but a second pass through the code below would start another
    // clock and begin the questions again.
    if (hasRan) {
        return;
    }
    styleQuizPanels();
    resetAnswerButtons();
    // Set before the quiz starts, so that a layout pass set off by adding the panel finds the work
    // already done.
    hasRan = true;
    startQuizNow();
}

// Needs the colours and font sizes from readSettings, so it must run after viewDidLoad. The
// timer's background is the complement of the answer button colour, which sets it apart from the
// question area in that same colour.
void VelkQuizViewController::styleQuizPanels() {
    const double width = screenWidth();
    const double height = screenHeight();
    startScreenView->setFrame({0.05 * width, 0.1 * height, 0.9 * width, 0.8 * height});
    auto& startImage = connected(startScreenView->startImage, "startImage")->layer();
    startImage.setShadowColor(platform::graphics::colors::black);
    startImage.setShadowOpacity(1);
    startImage.setShadowOffset({0, 0});
    startImage.setShadowRadius(10);
    const auto start = connected(startScreenView->startButton, "startBttn");
    start->setBackgroundColor(platform::graphics::colors::clear);
    start->layer().setBorderWidth(2);
    start->layer().setBorderColor(answerButtonColor);
    start->setTitleColor(answerButtonColor, ui::controlState::Normal);

    quizView->setFrame({0, 0, width, height});
    connected(quizView->qView, "qView")->setBackgroundColor(answerButtonColor);
    connected(quizView->aView, "aView")->setBackgroundColor(view()->backgroundColor());
    connected(quizView->timerView, "timerView")->setBackgroundColor(complement(answerButtonColor));
    const auto question = connected(quizView->questionDisplayTextView, "questionDisplayTxtView");
    question->setTextColor(fontQuestionColor);
    question->setFont(Font::named(quizFont, questionFontSize));
    for (const auto& button : quizView->answerButtons()) {
        button->layer().setCornerRadius(7);
        button->titleLabel()->setFont(Font::named(quizFont, answerFontSize));
    }
    connected(quizView->timerLabel, "timerLbl")->setTextColor(fontQuestionColor);
    connected(quizView->scoreLabel, "scoreLbl")->setTextColor(fontQuestionColor);
    connected(quizView->restartButton, "restartBttn")
        ->setTitleColor(fontQuestionColor, ui::controlState::Normal);
}

// Gives the answer buttons back their outlined look. It has to run before each new question,
// because answerSelectedWithCorrect leaves the pressed button filled and its title white.
void VelkQuizViewController::resetAnswerButtons() {
    for (const auto& button : quizView->answerButtons()) {
        button->setBackgroundColor(platform::graphics::colors::clear);
        button->setTitleColor(fontAnswerQuestionColor, ui::controlState::Normal);
        button->layer().setBorderWidth(2);
        button->layer().setBorderColor(answerButtonColor);
    }
}

void VelkQuizViewController::startClock() {
    // The callback holds the screen weakly, so a repeating timer doesn't keep a closed screen
    // alive. Assigning to the member hands the timer over to it, which lets endOfQuiz and
    // restartQuiz end it with a reset.
    timer =
        platform::RunLoop::main().scheduleTimer(1.0, true, [weak = std::weak_ptr(self())](platform::Timer&) {
            if (const auto screen = weak.lock()) {
                screen->updateTimer();
            }
        });
}

// The list is handed over anew for each run, because a restart has reshuffled it in the meantime.
void VelkQuizViewController::showFirstQuestion() {
    quizView->childItems = childItems;
    // The panel goes on top first, so that the summary of a quiz without questions shows over it.
    view()->addSubview(quizView);
    quizView->displayQuestion();
}

void VelkQuizViewController::startQuizNow() {
    // The clock starts first because a quiz without questions can end inside showFirstQuestion.
    // endOfQuiz then stops this clock; started afterwards, it would go on ticking behind the
    // summary.
    startClock();
    showFirstQuestion();
}

void VelkQuizViewController::updateTimer() {
    // Time is counted in ticks, not read from a system clock. Nothing stops the ticks during the
    // pause after an answer, so ten answers put about ten seconds of pauses into the final time.
    ++seconds;
    connected(quizView->timerLabel, "timerLbl")->setText(clockText(seconds));
}

// Colours the pressed button, books the points if the answer was right, and leaves the move to the
// next question to a one-shot timer, so the result stays visible for answerPause seconds. A wrong
// answer costs no points.
void VelkQuizViewController::answerSelectedWithCorrect(bool correct, ui::Button& selectedButton) {
    if (correct) {
        platform::consoleLine("correct");
        // The fill takes the title's colour, so it has to be read before the next statement turns
        // the title white.
        selectedButton.setBackgroundColor(
            selectedButton.titleColor(ui::controlState::Normal).value_or(selectedButton.currentTitleColor()));
        selectedButton.setTitleColor(platform::graphics::colors::white, ui::controlState::Normal);
        score = saturatingSum(score, pointsPerQuestion);
        connected(quizView->scoreLabel, "scoreLbl")->setText(std::to_string(score) + " pts");
        ++answersCorrect;
    } else {
        platform::consoleLine("incorrect");
        selectedButton.setBackgroundColor(incorrectButtonColor);
        selectedButton.setTitleColor(platform::graphics::colors::white, ui::controlState::Normal);
    }
    // Kept as a member so that restartQuiz can cancel it; otherwise the old run's pause would end
    // in the new run and move it on from its first question.
    nextQuestionTimer_ = platform::RunLoop::main().scheduleTimer(
        answerPause, false, [weak = std::weak_ptr(self())](platform::Timer&) {
            if (const auto screen = weak.lock()) {
                screen->displayNextQuestion();
            }
        });
}

void VelkQuizViewController::displayNextQuestion() {
    nextQuestionTimer_.reset();
    // Clears the completion before the ad attempt, so the quiz moves on without waiting for a
    // callback from it.
    setTriedToDisplayInterstitialCompletion({});
    loadInterstitial();
    resetAnswerButtons();
    quizView->displayQuestion();
}

// Stops the clock, then builds the summary from the counters and lays it over the quiz. The panel
// is a square with sides of 0.8 of the screen width.
void VelkQuizViewController::endOfQuiz() {
    platform::consoleLine("end of quiz");
    timer.reset();
    const double width = screenWidth();
    const double height = screenHeight();
    endView = std::make_shared<ui::View>(
        platform::graphics::Rect{0.1 * width, 0.2 * height, 0.8 * width, 0.8 * width});
    endView->setBackgroundColor(platform::graphics::colors::white);
    endView->layer().setBorderWidth(2);
    endView->layer().setBorderColor(complement(answerButtonColor));

    const double panelWidth = endView->bounds().width();
    // Each row takes a fifth of the panel. On a screen 400 wide the panel is 320 high and a row
    // 64, so the labels start at 0, 64, 128 and 192. The button starts at 256, is 48 high and ends
    // at 304, inside the panel.
    const double labelHeight = 0.2 * endView->bounds().height();
    auto title = summaryLabel(0, panelWidth, labelHeight, 0, "QUIZ COMPLETE");
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    auto answers =
        summaryLabel(labelHeight, panelWidth, labelHeight, 0.1 * width,
                     "Answers: " + std::to_string(answersCorrect) + "/" + std::to_string(questionsShown()));
    auto points = summaryLabel(2 * labelHeight, panelWidth, labelHeight, 0.1 * width,
                               "Points: " + std::to_string(score) + " pts");
    // The time is the label's own text, so the summary shows exactly what the clock last
    // displayed.
    auto time = summaryLabel(3 * labelHeight, panelWidth, labelHeight, 0.1 * width,
                             "Time: " + connected(quizView->timerLabel, "timerLbl")->text());
    for (const auto& label : {title, answers, points, time}) {
        endView->addSubview(label);
    }
    auto ok = std::make_shared<ui::Button>(platform::graphics::Rect{
        0.1 * width, 4 * labelHeight, 0.8 * panelWidth, 0.15 * endView->bounds().height()});
    ok->setTitle("OK", ui::controlState::Normal);
    ok->setBackgroundColor(answerButtonColor);
    ok->layer().setCornerRadius(7);
    ok->addTarget(self(), &VelkQuizViewController::removeEndView, ui::controlEvent::TouchUpInside);
    endView->addSubview(ok);
    view()->addSubview(endView);
}

// Counts over the whole list, so the total doesn't depend on how far the panel has got. With 9
// items of which 7 are playable, 5 right answers read "5/7".
std::size_t VelkQuizViewController::questionsShown() const {
    // The panel leaves out the questions it cannot play; the quiz has shown all the others.
    return static_cast<std::size_t>(std::ranges::count_if(
        childItems, [](const auto& question) { return QuizQuestionsView::isPlayable(*question); }));
}

// Serves both the OK button and restartQuiz. The check covers a restart before any summary has
// been built.
void VelkQuizViewController::removeEndView() {
    if (endView) {
        endView->removeFromSuperview();
    }
}

void VelkQuizViewController::restartQuiz() {
    timer.reset();
    // An answer's pause and an earlier summary belong to the old run.
    nextQuestionTimer_.reset();
    removeEndView();
    endView.reset();
    // The counters and both labels are reset together, since the labels are otherwise rewritten
    // only by the next tick or the next right answer.
    seconds = 0;
    connected(quizView->timerLabel, "timerLbl")->setText("00:00");
    connected(quizView->scoreLabel, "scoreLbl")->setText("0 pts");
    score = 0;
    answersCorrect = 0;
    shuffle(childItems);
    resetAnswerButtons();
    startClock();
    showFirstQuestion();
}

void VelkQuizViewController::viewDidAppear(bool animated) {
    VelkViewController::viewDidAppear(animated);
    VelkViewController::viewWillAppear(animated);
    // The rate is shared by the whole app, so the quiz's value applies only while this screen is
    // showing.
    AdSettings::shared().interstitialShowRate = AdSettings::shared().quizInterstitialRate;
}

void VelkQuizViewController::viewDidDisappear(bool animated) {
    VelkViewController::viewDidDisappear(animated);
    AdSettings::shared().interstitialShowRate = previousRate;
}

} // namespace harrowmere
