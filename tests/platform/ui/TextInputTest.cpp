/*
 * Follows typed text from the injected touch or key into fields, text views and search bars, and
 * checks what their delegates, listeners and the keyboard notifications report. Tapping an input
 * or making it first responder starts editing, and typing then goes to that input. User input asks
 * or tells the delegate, while text set in code stays silent. The fixture records the keyboard's
 * notifications with their frames, so tests can tell handing over between inputs from really
 * closing it.
 */
#include "platform/core/NotificationCenter.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/SearchController.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Keyboard.h"
#include "platform/ui/views/SearchBar.h"
#include "platform/ui/views/TextField.h"
#include "platform/ui/views/TextView.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using graphics::Rect;

// Refuses digits and writes down every change it is asked about.
class NoDigits final : public TextFieldDelegate {
public:
    // Records the field's text before the change, the range and the replacement, as in "ab|2,0|1".
    // One digit refuses the whole replacement, while the empty replacement of a deletion passes.
    bool textFieldShouldChangeCharactersIn(TextField& field, TextRange range,
                                           const std::string& replacement) override {
        asked.push_back(field.text() + "|" + std::to_string(range.location) + "," +
                        std::to_string(range.length) + "|" + replacement);
        return replacement.find_first_of("0123456789") == std::string::npos;
    }
    bool textFieldShouldReturn(TextField&) override {
        ++returns;
        return answerReturn;
    }
    std::vector<std::string> asked;
    int returns = 0;
    bool answerReturn = true;
};

class TextInputTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        root->addSubview(field);
        root->addSubview(other);
        for (const char* name : {Keyboard::willShowNotification, Keyboard::willHideNotification}) {
            // The subscription is stored because it has to live as long as the test. Name and
            // frame are added together, so both lists share the same indexes.
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                name, [this](const Notification& notification) {
                    keyboard.push_back(notification.name);
                    keyboardFrames.push_back(notification.userInfo[Keyboard::frameEndUserInfoKey]);
                }));
        }
    }
    void TearDown() override {
        // The callbacks capture this fixture, so their subscriptions are dropped before the base
        // class tears down.
        tokens.clear();
        FreshHomeTest::TearDown();
    }

    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 375, 667});
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect{10, 100, 200, 30});
    std::shared_ptr<TextField> other = std::make_shared<TextField>(Rect{10, 200, 200, 30});
    // Declared after root because it is built from it.
    TouchInjector finger{root};
    std::vector<ObserverSubscription> tokens;
    std::vector<std::string> keyboard;
    std::vector<nlohmann::json> keyboardFrames;
};

TEST_F(TextInputTest, DelegateIsAskedBeforeEachChangeAndCanRefuseIt) {
    auto delegate = std::make_shared<NoDigits>();
    field->setDelegate(delegate);
    int changes = 0;
    field->addAction(controlEvent::EditingChanged, [&](Control&) { ++changes; });
    finger.tap(*field);
    ASSERT_TRUE(field->isEditing());
    // Text typed in one call is a single change, so "ab" asks once. "1" is refused and does not
    // fire EditingChanged, which leaves two changes after "c".
    TouchInjector::type("ab");
    TouchInjector::type("1");
    TouchInjector::type("c");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(changes, 2);
    // Selects the "b", so the delete removes the selection and asks with range 1,1 and an empty
    // replacement.
    field->setSelectedRange({1, 1});
    field->deleteBackward();
    EXPECT_EQ(field->text(), "ac");
    EXPECT_EQ(delegate->asked, (std::vector<std::string>{"|0,0|ab", "ab|2,0|1", "ab|2,0|c", "abc|1,1|"}));

    field->setText("12");
    EXPECT_EQ(field->text(), "12") << "text set in code asks no one";
    EXPECT_EQ(delegate->asked.size(), 4u);
}

TEST_F(TextInputTest, BackwardDeleteRemovesWholeCharacters) {
    // The last letter takes two bytes in UTF-8. Removing a single byte would leave broken text, so
    // both must go in one delete.
    field->setText("caf\xC3\xA9");
    field->becomeFirstResponder();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "caf");
    // With the caret at the start there is nothing before it to remove.
    field->setSelectedRange({0, 0});
    field->deleteBackward();
    EXPECT_EQ(field->text(), "caf");
    // "caf" has one character after position 2, so the length of 100 is cut to 1.
    field->setSelectedRange({2, 100});
    EXPECT_EQ(field->selectedRange(), (TextRange{2, 1})) << "kept inside the text";
}

TEST_F(TextInputTest, KeyboardShowsWithItsFrameAndHidesOnlyWhenTheLastInputResigns) {
    field->becomeFirstResponder();
    ASSERT_EQ(keyboard, (std::vector<std::string>{Keyboard::willShowNotification}));
    // Refers into the list, so it must be read before another notification makes the list grow.
    const auto& frame = keyboardFrames.front();
    // The keyboard's end frame must finish exactly at the bottom of the screen.
    EXPECT_EQ(frame["y"].get<double>() + frame["height"].get<double>(), Screen::main().bounds().maxY());
    EXPECT_EQ(frame["height"].get<double>(), Keyboard::phoneHeight);

    // The first field loses editing, yet the second notification is another show and not a hide.
    other->becomeFirstResponder();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(keyboard.size(), 2u);
    EXPECT_EQ(keyboard.back(), Keyboard::willShowNotification) << "handing over keeps the keyboard up";

    root->endEditing(true);
    EXPECT_EQ(keyboard.back(), Keyboard::willHideNotification);
    EXPECT_FALSE(Keyboard::isVisible());
}

TEST_F(TextInputTest, ReturnKeyAsksTheDelegateThenEndsEditingForWhoeverListens) {
    auto delegate = std::make_shared<NoDigits>();
    field->setDelegate(delegate);
    field->becomeFirstResponder();
    // The line break goes to textFieldShouldReturn instead of the text. Nobody listens for
    // EditingDidEndOnExit yet, so the field keeps editing even though the delegate agrees.
    TouchInjector::type("hi\n");
    EXPECT_EQ(delegate->returns, 1);
    EXPECT_EQ(field->text(), "hi") << "the line break is the return key, not text";
    EXPECT_TRUE(field->isEditing());

    int exits = 0;
    field->addAction(controlEvent::EditingDidEndOnExit, [&](Control&) { ++exits; });
    // A listener alone is not enough: when the delegate says no, the action does not fire. Once it
    // agrees, the action fires and editing ends.
    delegate->answerReturn = false;
    field->pressReturn();
    EXPECT_EQ(exits, 0);
    delegate->answerReturn = true;
    field->pressReturn();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isEditing());
}

TEST_F(TextInputTest, TextViewTakesLineBreaksAsTextAndGrowsItsContent) {
    struct Changes final : TextViewDelegate {
        void textViewDidChange(TextView&) override { ++count; }
        int count = 0;
    };
    auto view = std::make_shared<TextView>(Rect{0, 300, 200, 40});
    auto changes = std::make_shared<Changes>();
    view->setDelegate(changes);
    root->addSubview(view);
    finger.tap(*view);
    // Three lines arrive in one call, so the text view reports one change, and the line breaks
    // stay in the text.
    TouchInjector::type("one\ntwo\nthree");
    EXPECT_EQ(view->text(), "one\ntwo\nthree");
    EXPECT_EQ(changes->count, 1);
    view->layoutIfNeeded();
    // Strictly more than three line heights, as the content has some room beyond its lines.
    EXPECT_GT(view->contentSize().height, 3 * view->font().lineHeight());
    view->deleteBackward();
    EXPECT_EQ(view->text(), "one\ntwo\nthre");
}

TEST_F(TextInputTest, SearchBarReportsTypingSearchAndCancel) {
    struct Searches final : SearchBarDelegate {
        void textDidChange(SearchBar&, const std::string& text) override { heard.push_back("text " + text); }
        void searchButtonClicked(SearchBar&) override { heard.push_back("search"); }
        void cancelButtonClicked(SearchBar&) override { heard.push_back("cancel"); }
        std::vector<std::string> heard;
    };
    auto bar = std::make_shared<SearchBar>(Rect{0, 400, 375, SearchBar::standardHeight});
    auto searches = std::make_shared<Searches>();
    bar->setDelegate(searches);
    bar->setShowsCancelButton(true);
    root->addSubview(bar);
    // Lays out the bar first so that the text field and the cancel button have frames a tap can
    // hit.
    bar->layoutIfNeeded();
    finger.tap(*bar->textField());
    TouchInjector::type("a");
    TouchInjector::type("p");
    // A line break counts as the search button, so it is reported as "search" and not added to the
    // text.
    TouchInjector::type("\n");
    finger.tap(*bar->cancelButton());
    EXPECT_EQ(searches->heard, (std::vector<std::string>{"text a", "text ap", "search", "cancel"}));
    // Cancel is just reported here: the bar keeps its text, and clearing it in code afterwards
    // tells no one.
    EXPECT_EQ(bar->text(), "ap");
    bar->setText("");
    EXPECT_EQ(searches->heard.size(), 4u);
}

TEST_F(TextInputTest, SearchControllerIsActiveFromEditingToCancelAndReportsEveryChange) {
    // Notes the state and the text together, so the list shows whether the search was active at
    // the moment of the report.
    struct Results final : SearchResultsUpdating {
        void updateSearchResults(SearchController& controller) override {
            heard.push_back((controller.isActive() ? "active " : "inactive ") +
                            controller.searchBar()->text());
        }
        std::vector<std::string> heard;
    };
    auto search = std::make_shared<SearchController>();
    auto results = std::make_shared<Results>();
    search->setSearchResultsUpdater(results);
    const auto bar = search->searchBar();
    bar->setFrame({0, 400, 375, SearchBar::standardHeight});
    root->addSubview(bar);
    bar->layoutIfNeeded();
    finger.tap(*bar->textField());
    TouchInjector::type("a");
    // The cancel button comes with the active search, so the bar needs another layout before it
    // can be tapped.
    bar->layoutIfNeeded();
    ASSERT_NE(bar->cancelButton(), nullptr) << "an active search offers Cancel";
    finger.tap(*bar->cancelButton());
    // The first entry comes from the start of editing, before anything is typed. Cancel clears the
    // text and deactivates in a single report.
    EXPECT_EQ(results->heard, (std::vector<std::string>{"active ", "active a", "inactive "}));
    EXPECT_FALSE(bar->textField()->isEditing());
    // The search is already inactive, so setting it again reports nothing.
    search->setActive(false);
    EXPECT_EQ(results->heard.size(), 3u);
}

} // namespace
} // namespace platform::ui
