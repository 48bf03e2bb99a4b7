#include "games/QuizQuestionsView.h"

#include "foundation/ImageViewLoading.h"
#include "foundation/ItemSettings.h"
#include "foundation/Shuffle.h"
#include "games/ConfiguredImageURL.h"
#include "games/LayoutLoading.h"
#include "games/ProportionalView.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Path.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/views/Layer.h"
#include "runtime/VelkHelper.h"

#include <numeric>
#include <optional>

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace {

constexpr std::array incorrectAnswerKeys{"incorrectText1", "incorrectText2", "incorrectText3"};

std::shared_ptr<ui::Button> answerButton(const std::shared_ptr<QuizQuestionsView>& panel) {
    auto button = std::make_shared<ui::Button>();
    // Hidden until a question gives it an answer: a quiz without questions has nothing to tap.
    button->setAlpha(0);
    button->addTarget(panel, &QuizQuestionsView::answerClicked, ui::controlEvent::TouchUpInside);
    button->titleLabel()->setNumberOfLines(2);
    button->titleLabel()->setTextAlignment(platform::graphics::TextAlignment::center);
    return button;
}

std::shared_ptr<ui::Label> clockLabel(std::string text, platform::graphics::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>();
    label->setText(std::move(text));
    label->setTextAlignment(alignment);
    return label;
}

} // namespace

void QuizQuestionsView::registerLayout(ui::LayoutRegistry& layouts) {
    layouts.registerNib(nibName, [](const std::shared_ptr<platform::Object>& owner) {
        const auto panel = layoutOwner<QuizQuestionsView>(owner, nibName);
        // Designed at the screen's size, as the areas' masks are cut from their designed frames.
        auto content = std::make_shared<ProportionalView>(ui::Screen::main().bounds());

        auto question = std::make_shared<ProportionalView>();
        auto image = std::make_shared<ui::ImageView>();
        auto text = std::make_shared<ui::TextView>();
        text->setEditable(false);
        text->setBackgroundColor(platform::graphics::colors::clear);
        text->setTextAlignment(platform::graphics::TextAlignment::center);
        question->place(image, {0.05, 0.16, 0.9, 0.46});
        question->place(text, {0.05, 0.62, 0.9, 0.36});

        auto clock = std::make_shared<ProportionalView>();
        auto time = clockLabel("00 : 00", platform::graphics::TextAlignment::left);
        auto score = clockLabel("0 pts", platform::graphics::TextAlignment::right);
        auto restart = std::make_shared<ui::Button>();
        restart->setTitle("RESTART", ui::controlState::Normal);
        restart->addTarget(panel, &QuizQuestionsView::restart, ui::controlEvent::TouchUpInside);
        clock->place(time, {0.04, 0.15, 0.4, 0.85});
        clock->place(score, {0.56, 0.15, 0.4, 0.85});
        // Above the summary's place, so that a finished quiz can start again.
        question->place(restart, {0.68, 0.02, 0.3, 0.12});

        auto answers = std::make_shared<ProportionalView>();
        std::array<std::shared_ptr<ui::Button>, 4> buttons;
        for (std::size_t index = 0; index < buttons.size(); ++index) {
            buttons[index] = answerButton(panel);
            answers->place(buttons[index], {0.08, 0.08 + 0.225 * static_cast<double>(index), 0.84, 0.19});
        }

        // The masked areas lie below the top: their masks keep only what is outside their
        // designed frames' rectangles, which lie below their own bounds.
        content->place(question, {0, 0, 1, 0.42});
        content->place(clock, {0, 0.42, 1, 0.08});
        content->place(answers, {0, 0.5, 1, 0.5});
        content->layoutIfNeeded();

        panel->qView = question;
        panel->aView = answers;
        panel->timerView = clock;
        panel->timerLabel = time;
        panel->scoreLabel = score;
        panel->restartButton = restart;
        panel->questionImage = image;
        panel->questionDisplayTextView = text;
        panel->answerButton1 = buttons[0];
        panel->answerButton2 = buttons[1];
        panel->answerButton3 = buttons[2];
        panel->answerButton4 = buttons[3];
        return std::vector<std::shared_ptr<platform::Object>>{content};
    });
}

bool QuizQuestionsView::isPlayable(const VelkItem& question) {
    return itemText(question, "correctAnswerText").has_value();
}

std::array<std::shared_ptr<ui::Button>, 4> QuizQuestionsView::answerButtons() const {
    return {connected(answerButton1, "answerBttn1"), connected(answerButton2, "answerBttn2"),
            connected(answerButton3, "answerBttn3"), connected(answerButton4, "answerBttn4")};
}

void QuizQuestionsView::xibSetup() {
    loadLayout(nibName);
    applyZigZagEffectGivenView(*connected(aView, "aView"));
    applyZigZagEffectGivenView(*connected(timerView, "timerView"));
    animation.duration = 0.07;
    animation.repeatCount = 4;
    animation.autoreverses = true;
}

void QuizQuestionsView::restart() {
    if (const auto listener = delegate.lock()) {
        listener->restartQuiz();
    }
}

void QuizQuestionsView::answerClicked(ui::Button& sender) {
    if (!canClick) {
        return;
    }
    canClick = false;
    const bool correct = sender.tag() == correctAnswerTag;
    if (!correct) {
        applyShakeEffect(sender);
    }
    if (const auto listener = delegate.lock()) {
        listener->answerSelectedWithCorrect(correct, sender);
    }
}

void QuizQuestionsView::displayQuestion() {
    // A question without a right answer cannot be played; it must not take the last one's.
    while (!childItems.empty() && !isPlayable(*childItems.front())) {
        platform::logError(*this, "displayQuestion()", " skipped a question without a \"correctAnswerText\"");
        childItems.erase(childItems.begin());
    }
    if (childItems.empty()) {
        if (const auto listener = delegate.lock()) {
            listener->endOfQuiz();
        }
        return;
    }
    const auto question = childItems.front();
    canClick = true;
    ++questionNumber_;
    const auto buttons = answerButtons();
    for (const auto& button : buttons) {
        button->setAlpha(0);
    }
    const auto image = connected(questionImage, "questionImage");
    image->setImage(std::nullopt);
    connected(questionDisplayTextView, "questionDisplayTxtView")
        ->setText(itemText(*question, "questionText").value_or(""));
    loadQuestionImage(*question);
    image->setContentMode(ui::ContentMode::scaleAspectFit);

    correctAnswer = *itemText(*question, "correctAnswerText");
    std::vector<std::string> answers{correctAnswer};
    for (const auto* key : incorrectAnswerKeys) {
        if (auto answer = itemText(*question, key)) {
            answers.push_back(std::move(*answer));
        }
    }
    std::vector<std::size_t> order(answers.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    shuffle(order);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::string& answer = answers[order[k]];
        buttons[k]->setTitle(answer, ui::controlState::Normal);
        buttons[k]->setAlpha(1);
        buttons[k]->setTag(answer == correctAnswer ? correctAnswerTag : 0);
    }
    childItems.erase(childItems.begin());
}

void QuizQuestionsView::loadQuestionImage(const VelkItem& question) {
    const auto address =
        itemText(question, VelkHelper::isIpad() ? "imageURLLargDevice" : "imageURLSmallDevice");
    const auto url = address ? configuredImageURL(*address) : std::nullopt;
    if (!url) {
        return;
    }
    // The picture arrives in a view of its own and moves over only while its question shows.
    const auto arrival = std::make_shared<ui::ImageView>();
    velk_setImageAsync(
        arrival, *url, std::nullopt, std::nullopt, std::nullopt,
        [weak = platform::weakFrom(*this), shown = questionNumber_](const RemoteImageResponse& response) {
            const auto panel = weak.lock();
            if (panel && panel->questionNumber_ == shown && response.result) {
                connected(panel->questionImage, "questionImage")->setImage(*response.result);
            }
        });
}

void QuizQuestionsView::applyZigZagEffectGivenView(ui::View& target) {
    const Rect frame = target.frame();
    const double bottom = frame.height() + 95;
    platform::graphics::Path path;
    path.addRect(frame);
    path.moveTo({0, 0});
    path.lineTo({0, bottom});
    for (int i = 0;; ++i) {
        const double x = 7.0 * i;
        path.lineTo({x, i % 2 == 0 ? bottom - 5 : bottom + 5});
        if (x >= 1000) {
            break;
        }
    }
    path.lineTo({1000, 0});
    for (int j = 0;; ++j) {
        const double x = 1000 - 7.0 * j;
        path.lineTo({x, j % 2 == 0 ? 0.0 : 10.0});
        if (x <= 0) {
            break;
        }
    }
    auto mask = std::make_shared<ui::ShapeLayer>();
    mask->setPath(std::move(path));
    target.layer().setMask(std::move(mask));
}

void QuizQuestionsView::applyShakeEffect(ui::View& target) {
    const Point centre = target.center();
    animation.fromValue = {centre.x - 10, centre.y};
    animation.toValue = {centre.x + 10, centre.y};
    target.layer().addAnimation(animation, "position");
}

} // namespace harrowmere
