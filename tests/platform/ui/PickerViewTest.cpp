/*
 * Turns the wheels of a picker by touch and from code, and checks which row is selected, what the
 * delegate hears and how row views are made. Touches go through an injector on the root view, so
 * the picker gets them as it would from a finger. The delegate hears of choices made by touch but
 * not of those made in code. Row views may come from the delegate or be made from its titles.
 */
#include "platform/ui/views/PickerView.h"

#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/Label.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using graphics::Rect;

// One wheel of texts with tall rows, as the category overlay shows them.
class Texts final : public PickerViewDataSource, public PickerViewDelegate {
public:
    explicit Texts(std::vector<std::string> texts) : texts(std::move(texts)) {}
    int numberOfComponents(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return static_cast<int>(texts.size()); }
    std::optional<std::string> titleForRow(PickerView&, int row, int) override {
        return texts[static_cast<std::size_t>(row)];
    }
    // Touch distances in the tests are counted in these rows: 75 points turn the wheel by one.
    std::optional<double> rowHeightForComponent(PickerView&, int) override { return 75; }
    void didSelectRow(PickerView&, int row, int component) override { chosen.push_back({row, component}); }

    std::vector<std::string> texts;
    std::vector<std::pair<int, int>> chosen;
};

class PickerViewTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        picker->setDataSource(texts);
        picker->setDelegate(texts);
        root->addSubview(picker);
    }

    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 320, 480});
    std::shared_ptr<PickerView> picker = std::make_shared<PickerView>(Rect{0, 200, 320, 216});
    std::shared_ptr<Texts> texts =
        std::make_shared<Texts>(std::vector<std::string>{"Bars", "Cafes", "Parks", "Shops"});
    // Declared after the root view, because members are built in order and the injector takes the
    // root.
    TouchInjector finger{root};
};

TEST_F(PickerViewTest, TapOnARowInViewSelectsItAndTellsTheDelegate) {
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    const auto below = picker->viewForRow(1, 0);
    ASSERT_NE(below, nullptr);
    // Rows made from titles are labels, which the unchecked cast relies on.
    EXPECT_EQ(static_cast<Label&>(*below).text(), "Cafes");
    // The picker spans 200 to 416, so its middle, where the selected row lies, is at 200 + 216 / 2
    // = 308. One row height further down is the next row.
    finger.tap({160, 308 + 75});
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    finger.tap({160, 308});
    EXPECT_EQ(texts->chosen, (std::vector<std::pair<int, int>>{{1, 0}}))
        << "the selected row itself changes nothing";
}

TEST_F(PickerViewTest, DraggingTheWheelTurnsItByWholeRows) {
    // The finger moves up by 380 - 230 = 150 points, which is two rows of 75. The delegate hears
    // once, of the row where the wheel stops, not of the one passed on the way.
    finger.pan({{160, 380}, {160, 300}, {160, 230}}, 0.3);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(texts->chosen, (std::vector<std::pair<int, int>>{{2, 0}}));
    // Down by 470 - 220 = 250 points, more than the 150 that lead back from row 2, so the wheel
    // stops at row 0.
    finger.pan({{160, 220}, {160, 400}, {160, 470}}, 0.3);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0) << "kept inside the rows";
}

TEST_F(PickerViewTest, SelectionInCodeTellsNoOneAndReloadKeepsItInsideTheRows) {
    picker->selectRow(3, 0, false);
    // Row 9 does not exist; the selection stays on the last row, 3.
    picker->selectRow(9, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_TRUE(texts->chosen.empty());
    // The reload asks for the count again. With two rows left, row 3 becomes row 1, the last one;
    // with none left, the selection is -1.
    texts->texts = {"Bars", "Cafes"};
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    texts->texts.clear();
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    // With no rows there is nothing under the finger, so the tap selects nothing and the delegate
    // stays unasked.
    finger.tap({160, 308 + 75});
    EXPECT_TRUE(texts->chosen.empty());
}

TEST_F(PickerViewTest, RowViewsFromTheDelegateStandInForTitlesAndAreOfferedBackForReuse) {
    struct Swatches final : PickerViewDataSource, PickerViewDelegate {
        int numberOfComponents(PickerView&) override { return 2; }
        int numberOfRowsInComponent(PickerView&, int) override { return 3; }
        std::shared_ptr<View> viewForRow(PickerView&, int, int component,
                                         const std::shared_ptr<View>& reusing) override {
            if (component == 1) {
                // Null hands the row back to the picker, which then asks for a title, so the
                // second wheel shows labels.
                return nullptr;
            }
            // Counts how often the picker offers an old view; handing that view back is what keeps
            // a row's view the same below.
            reused += reusing != nullptr;
            return reusing ? reusing : std::make_shared<View>();
        }
        std::optional<std::string> titleForRow(PickerView&, int row, int) override {
            return std::to_string(row);
        }
        int reused = 0;
    };
    auto swatches = std::make_shared<Swatches>();
    picker->setDataSource(swatches);
    picker->setDelegate(swatches);
    const auto swatch = picker->viewForRow(0, 0);
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(dynamic_cast<Label*>(swatch.get()), nullptr);
    // Two wheels share 320 points, so the first ends at about 160; the extra point leaves room for
    // rounding.
    EXPECT_LT(swatch->frame().maxX(), 161) << "the first of two wheels of equal width";
    EXPECT_EQ(static_cast<Label&>(*picker->viewForRow(0, 1)).text(), "0");
    picker->selectRow(1, 0, false);
    EXPECT_EQ(picker->viewForRow(0, 0), swatch);
    EXPECT_GT(swatches->reused, 0);
}

TEST_F(PickerViewTest, ADelegateThatMakesANewViewEveryTimeLetsTheLayoutSettle) {
    struct Fresh final : PickerViewDataSource, PickerViewDelegate {
        int numberOfComponents(PickerView&) override { return 1; }
        int numberOfRowsInComponent(PickerView&, int) override { return 5; }
        std::shared_ptr<View> viewForRow(PickerView&, int, int, const std::shared_ptr<View>&) override {
            // The view offered for reuse is ignored here, so the count shows each time the picker
            // asks for a row.
            ++made;
            return std::make_shared<Label>();
        }
        int made = 0;
    };
    auto fresh = std::make_shared<Fresh>();
    picker->setDataSource(fresh);
    picker->setDelegate(fresh);
    picker->layoutIfNeeded();
    const int afterLoad = fresh->made;
    EXPECT_GT(afterLoad, 0);
    // If each layout asked for the rows again, the new views would call for yet another layout and
    // the count would keep rising. A second of clock time gives such a loop the chance to show.
    clock().advance(1);
    picker->layoutIfNeeded();
    EXPECT_EQ(fresh->made, afterLoad) << "the rows in view keep their views until the wheel turns";
    // Turning the wheel brings other rows into view, and only then are more views made.
    picker->selectRow(2, 0, false);
    picker->layoutIfNeeded();
    clock().advance(1);
    EXPECT_GT(fresh->made, afterLoad);
    EXPECT_NE(picker->viewForRow(2, 0), nullptr);
}

} // namespace
} // namespace platform::ui
