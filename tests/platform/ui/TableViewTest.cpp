/*
 * Exercises TableView from its data source to the cells on screen: reuse while scrolling, row
 * geometry, selection, deletion, batched changes and insets under bars. Rows acts as both data
 * source and delegate, holding the texts and a journal of what the table told it. Tests change its
 * data first and then tell the table, which compares the announced changes with the new row
 * counts. Two fixtures share it: a bare 200-point table in a taller root view, and a table inside
 * navigation and tab controllers in a window.
 */
#include "platform/ui/views/TableView.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/TabBar.h"
#include "tests/platform/ui/WindowTest.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using graphics::Rect;

// Counts how often each of its cells is handed out again.
class CountingCell final : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    // The base version runs first so that the cell still gets its normal reset.
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        ++reuses;
    }
    int reuses = 0;
};

// Rows of texts per section; deleting a row through the table removes it from the data.
class Rows final : public TableViewDataSource, public TableViewDelegate {
public:
    // Takes the sections by value and moves them in, so a caller's temporary lists are not copied
    // again.
    explicit Rows(std::vector<std::vector<std::string>> sections) : sections(std::move(sections)) {}

    int numberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRowsInSection(TableView&, int section) override {
        return static_cast<int>(sections[static_cast<std::size_t>(section)].size());
    }
    // Counts the requests so that tests can tell new cells from kept ones. The result of the
    // dequeue is used without a null check, so "row" must be registered before the table lays out.
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& path) override {
        ++cellRequests;
        auto cell = table.dequeueReusableCell("row", path);
        cell->textLabel()->setText(text(path));
        return cell;
    }
    // An empty optional means no title, so just the second section gets one.
    std::optional<std::string> titleForHeaderInSection(TableView&, int section) override {
        return section == 1 ? std::optional<std::string>("Second") : std::nullopt;
    }
    // The table asks for the deletion but does not change the data itself. The text is noted
    // before the erase, because afterwards the path names the following row or none.
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle style,
                            const IndexPath& path) override {
        journal.push_back("commit " + text(path));
        if (style == TableViewCellEditingStyle::Delete) {
            auto& rows = sections[static_cast<std::size_t>(path.section)];
            // The data shrinks before deleteRows is called, as the table checks its new row count
            // against this source.
            rows.erase(rows.begin() + path.row);
            table.deleteRows({path}, TableViewRowAnimation::Right);
        }
    }
    void didSelectRowAt(TableView&, const IndexPath& path) override {
        journal.push_back("select " + text(path));
    }
    void didDeselectRowAt(TableView&, const IndexPath& path) override {
        journal.push_back("deselect " + text(path));
    }
    // Empty unless a test sets it, so by default the source supplies no title of its own.
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAt(TableView&,
                                                                        const IndexPath&) override {
        return confirmationTitle;
    }
    bool supportsSwipeToDelete(TableView&) override { return swipeToDelete; }

    // There is no range check: the path must name a row that is in sections at the time of the
    // call.
    std::string text(const IndexPath& path) const {
        return sections[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
    }

    // Tests write to this directly to change the data behind the table's back. The table does not
    // learn of it until it is told or reloaded.
    std::vector<std::vector<std::string>> sections;
    std::vector<std::string> journal;
    std::optional<std::string> confirmationTitle;
    bool swipeToDelete = false;
    int cellRequests = 0;
};

std::vector<std::string> numbered(int count) {
    std::vector<std::string> rows;
    for (int index = 0; index < count; ++index) {
        rows.push_back("row " + std::to_string(index));
    }
    return rows;
}

class TableViewTest : public testsupport::FreshHomeTest {
protected:
    // Registers the cell class and sets the source before the layout, which is when the first
    // cells are made. Tests that need their own data source skip this helper.
    void show(std::vector<std::vector<std::string>> sections) {
        rows = std::make_shared<Rows>(std::move(sections));
        table->registerCellClass<CountingCell>("row");
        table->setDataSource(rows);
        table->setDelegate(rows);
        root->addSubview(table);
        root->layoutIfNeeded();
    }

    // Reads the cells themselves rather than the data, so a stale or misplaced cell shows up in
    // the comparison.
    std::vector<std::string> visibleTexts() {
        std::vector<std::string> texts;
        for (const auto& cell : table->visibleCells()) {
            texts.push_back(cell->textLabel()->text());
        }
        return texts;
    }

    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 320, 480});
    // The table fills just the top 200 points of the root and shares its origin, so root points
    // can be used as table points while it is not scrolled.
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 0, 320, 200});
    std::shared_ptr<Rows> rows;
    // Must stay below root, since members are initialised in the order they are declared and this
    // one is built from it.
    TouchInjector finger{root};
};

TEST_F(TableViewTest, OnlyRowsInViewHaveCellsAndCellsAreReusedAsTheyScroll) {
    show({numbered(100)});
    EXPECT_EQ(table->numberOfRowsInSection(0), 100);
    EXPECT_EQ(table->contentSize().height, 100 * TableView::defaultRowHeight);
    // At 44 points a row, 200 points show four whole rows and part of a fifth. Row 5 starts at
    // 220, so it has no cell.
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"row 0", "row 1", "row 2", "row 3", "row 4"}));
    EXPECT_EQ(table->cellForRowAt({0, 5}), nullptr);

    // An offset of 440 is exactly ten rows down, so rows 10 to 14 are in view. Row 12 sits at 12 *
    // 44 = 528 in content coordinates, which scrolling does not change.
    table->setContentOffset({0, 440});
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"row 10", "row 11", "row 12", "row 13", "row 14"}));
    EXPECT_EQ(table->cellForRowAt({0, 12})->frame(), (Rect{0, 528, 320, 44}));
    int reuses = 0;
    for (const auto& cell : table->visibleCells()) {
        reuses += static_cast<CountingCell&>(*cell).reuses;
    }
    EXPECT_EQ(reuses, 5) << "the five cells that left were handed out again";
    // Five requests for the first screen and five for the second. Rows passed over by the jump are
    // never asked for.
    EXPECT_EQ(rows->cellRequests, 10);

    // Row 99 starts at 4356, but the content ends at 4400, so the offset can go no further than
    // 4200.
    table->scrollToRow({0, 99}, TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, 100 * TableView::defaultRowHeight - 200) << "clamped to the end";
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 99}));
}

// The source makes a new cell for each request and never takes one from the queue, so the queue
// would grow without end if the table did not cap it.
TEST_F(TableViewTest, CellsThatAreNeverDequeuedDoNotPileUp) {
    struct FreshCells final : TableViewDataSource {
        int numberOfRowsInSection(TableView&, int) override { return 1000; }
        std::shared_ptr<TableViewCell> cellForRowAt(TableView&, const IndexPath&) override {
            auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "fresh");
            made.push_back(cell);
            return cell;
        }
        // Weak pointers, so that this record does not itself keep the cells alive and spoil the
        // count.
        std::vector<std::weak_ptr<TableViewCell>> made;
    };
    auto source = std::make_shared<FreshCells>();
    table->setDataSource(source);
    root->addSubview(table);
    // Steps of 100 are half the table's height, so no row is jumped over on the way down.
    for (double offset = 0; offset < 1000 * TableView::defaultRowHeight - 200; offset += 100) {
        table->setContentOffset({0, offset});
        table->layoutIfNeeded();
    }
    const auto alive =
        std::count_if(source->made.begin(), source->made.end(), [](auto& cell) { return !cell.expired(); });
    // Shows that the limit below was really put to the test: many more cells were made than may
    // survive.
    EXPECT_GT(source->made.size(), 900u);
    EXPECT_LE(static_cast<std::size_t>(alive), TableView::maximumQueuedCells + table->visibleCells().size());
}

TEST_F(TableViewTest, RowsDrawOnlyInsideTheTable) {
    show({numbered(100)});
    // At scale 1 a pixel is a point. The fifth row spans 176 to 220 and the table ends at 200, so
    // y 190 is inside and y 210 must be clipped although the row reaches there.
    const auto screen = Renderer::render(*root, 1);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->pixelColor(300, 190), graphics::colors::white) << "the fifth row, in view";
    EXPECT_EQ(screen->pixelColor(300, 210).alpha, 0) << "its part below the table is clipped";
}

TEST_F(TableViewTest, SectionsHaveTheirHeadersAndTheDelegateMayChangeRowHeights) {
    // Gives a height for the second row of a section alone. An empty optional leaves the other
    // rows at the table's default height.
    struct TallSecondRow final : public TableViewDelegate {
        std::optional<double> heightForRowAt(TableView&, const IndexPath& path) override {
            return path.row == 1 ? std::optional<double>(100) : std::nullopt;
        }
    };
    show({{"a", "b"}, {"c"}});
    auto tall = std::make_shared<TallSecondRow>();
    // Replaces Rows as the delegate but not as the data source, so the section titles still come
    // from Rows.
    table->setDelegate(tall);
    table->reloadData();
    // The heights add up: row 0 ends at 44, the tall row at 144, and the second section's header
    // of 28 ends at 172, where that section's first row begins.
    EXPECT_EQ(table->rectForRow({0, 1}), (Rect{0, 44, 320, 100}));
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0)
        << "a plain section without a title has no header";
    EXPECT_EQ(table->rectForHeaderInSection(1), (Rect{0, 144, 320, 28}));
    EXPECT_EQ(table->rectForRow({1, 0}).minY(), 172);
    const auto header = table->headerViewForSection(1);
    ASSERT_NE(header, nullptr);
    // The cast is unchecked, so it relies on the header's first subview being its label.
    EXPECT_EQ(static_cast<Label&>(*header->subviews().front()).text(), "Second");
}

TEST_F(TableViewTest, TappingRowsSelectsThemAndTellsTheDelegate) {
    show({numbered(3)});
    finger.tap(*table->cellForRowAt({0, 1})->textLabel());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRowAt({0, 1})->isSelected());
    // This point lies in row 0. The old row is deselected before the new one is selected, and the
    // journal shows that order.
    finger.tap({10, 10});
    EXPECT_FALSE(table->cellForRowAt({0, 1})->isSelected());
    EXPECT_EQ(rows->journal, (std::vector<std::string>{"select row 1", "deselect row 1", "select row 0"}));

    table->deselectRow({0, 0}, true);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    table->selectRow(IndexPath{0, 2}, false, TableViewScrollPosition::None);
    EXPECT_EQ(rows->journal.size(), 3u) << "selection in code tells no one";

    // With selection turned off the same tap is ignored, so the journal keeps its three entries.
    table->setAllowsSelection(false);
    finger.tap({10, 10});
    EXPECT_EQ(rows->journal.size(), 3u);
}

TEST_F(TableViewTest, EditingModeAsksForConfirmationAndCommitsTheDeleteThroughTheDataSource) {
    show({{"a", "b", "c"}});
    rows->confirmationTitle = "Remove";
    table->setEditing(true, true);
    // Holds the cell of row "b" so that its controls can still be reached through the steps that
    // follow.
    const auto cell = table->cellForRowAt({0, 1});
    ASSERT_NE(cell->editingControl(), nullptr);
    finger.tap({10, 10});
    EXPECT_TRUE(rows->journal.empty()) << "no selection while editing";

    // The first tap merely asks for confirmation. Nothing is committed until the confirmation
    // button is tapped as well.
    finger.tap(*cell->editingControl());
    EXPECT_EQ(table->deleteConfirmationRow(), (IndexPath{0, 1}));
    ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
    EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "Remove");

    // The tap reaches commitEditingStyle, which erases "b" and calls deleteRows. That is why one
    // delete with the Right animation is recorded and the confirmation row is cleared.
    finger.tap(*cell->deleteConfirmationButton());
    EXPECT_EQ(rows->journal, (std::vector<std::string>{"commit b"}));
    EXPECT_EQ(table->deleteConfirmationRow(), std::nullopt);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"a", "c"}));
    ASSERT_EQ(table->rowUpdates().size(), 1u);
    EXPECT_EQ(table->rowUpdates()[0].kind, TableView::RowUpdate::Kind::Delete);
    EXPECT_EQ(table->rowUpdates()[0].animation, TableViewRowAnimation::Right);
}

TEST_F(TableViewTest, ALeftSwipeAsksForTheDeleteConfirmationOnlyWhenTheSourceOffersIt) {
    show({{"a", "b", "c"}});
    // Gives a point 100 to the right of the row's middle, so row 1 yields x 260 and y 66. A left
    // swipe then has room to travel.
    const auto rowCentre = [&](int row) {
        const auto rect = table->rectForRow({0, row});
        return graphics::Point{rect.midX() + 100, rect.midY()};
    };
    // The source still answers false to supportsSwipeToDelete, so the swipe must not open a
    // confirmation.
    finger.swipe(rowCentre(1), swipeDirection::Left);
    EXPECT_EQ(table->deleteConfirmationRow(), std::nullopt);

    rows->swipeToDelete = true;
    finger.swipe(rowCentre(1), swipeDirection::Left);
    ASSERT_EQ(table->deleteConfirmationRow(), (IndexPath{0, 1}));
    const auto cell = table->cellForRowAt({0, 1});
    ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
    finger.tap(*cell->deleteConfirmationButton());
    EXPECT_EQ(rows->journal, (std::vector<std::string>{"commit b"}));
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"a", "c"}));

    // A swipe the other way asks for nothing.
    finger.swipe(rowCentre(0), swipeDirection::Right);
    EXPECT_EQ(table->deleteConfirmationRow(), std::nullopt);
}

TEST_F(TableViewTest, InsertAndDeleteMoveTheCellsOfTheRowsThatStay) {
    show({{"a", "b", "c"}});
    // Keeps the pointer so that the end of the test can prove it is the same cell object, not a
    // new one with the same text.
    const auto cellOfC = table->cellForRowAt({0, 2});
    table->selectRow(IndexPath{0, 2}, false, TableViewScrollPosition::None);
    const int requestsBefore = rows->cellRequests;

    // The data takes its final form before the updates are announced, because the table compares
    // row counts when the batch ends.
    rows->sections[0] = {"x", "b", "c", "y"};
    // The batch makes the table judge the changes together. Three rows less one plus two is four,
    // which agrees with the source, while the deletion alone would leave two.
    table->beginUpdates();
    table->deleteRows({{0, 0}}, TableViewRowAnimation::Fade);
    // Deletions use the old row numbers and insertions the final ones. Without "a" the list is b,
    // c; putting x at 0 and y at 3 gives x, b, c, y, so "c" is back at row 2 with its selection.
    table->insertRows({{0, 0}, {0, 3}}, TableViewRowAnimation::Top);
    table->endUpdates();
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"x", "b", "c", "y"}));
    EXPECT_EQ(table->cellForRowAt({0, 2}), cellOfC) << "c kept its cell and its place";
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_EQ(rows->cellRequests - requestsBefore, 2) << "only the new rows were asked for";
}

TEST_F(TableViewTest, ChangesThatDisagreeWithTheDataSourceReloadEverything) {
    show({{"a", "b"}});
    rows->sections[0] = {"a", "b", "c"};
    // The table had two rows, so one deletion would leave one, but the source reports three. It
    // drops the announced change and reads everything again.
    table->deleteRows({{0, 0}}, TableViewRowAnimation::Automatic);
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"a", "b", "c"}));
    // Row 7 is out of range and would make four rows against the source's three, so the count
    // stays at three.
    table->insertRows({{0, 7}}, TableViewRowAnimation::Automatic);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
}

TEST_F(TableViewTest, ReloadRebuildsVisibleRowsAndDropsASelectionThatNoLongerExists) {
    show({{"a", "b"}});
    table->selectRow(IndexPath{0, 1}, false, TableViewScrollPosition::None);
    rows->sections[0] = {"z"};
    table->reloadData();
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"z"}));
    // Row 1 was selected but just one row is left, so the selection is cleared rather than moved
    // to another row.
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    // Without a path, an unregistered identifier gives null instead of a cell.
    EXPECT_EQ(table->dequeueReusableCell("unknown"), nullptr);
}

// A table filling a screen of a navigation stack under tabs, as list screens show theirs.
class TableUnderBarsTest : public testsupport::WindowTest {
protected:
    // The table gets its frame after the controllers are shown, when the screen's view has its
    // size in the window. Running the pending work lets the layout finish before a test reads
    // insets.
    void SetUp() override {
        WindowTest::SetUp();
        rows = std::make_shared<Rows>(std::vector<std::vector<std::string>>{numbered(30)});
        table->registerCellClass<CountingCell>("row");
        table->setDataSource(rows);
        screen->view()->addSubview(table);
        tabs->setViewControllers({navigation});
        show(tabs);
        table->setFrame(screen->view()->bounds());
        RunLoop::main().runPending();
    }
    // The last row's frame in the window's coordinates, once the table is scrolled to its end.
    Rect lastRowAtTheEnd() {
        // Scrolling here is a lasting side effect, so measure the first row before calling this. A
        // null target converts to the window's coordinates.
        table->setContentOffset(table->maximumContentOffset());
        return table->convertRectTo(table->rectForRow({0, 29}), nullptr);
    }
    // Does not scroll, so it gives the first row's place at the current offset, and the caller
    // must have the table at its start.
    Rect firstRowAtTheStart() const { return table->convertRectTo(table->rectForRow({0, 0}), nullptr); }
    double tabBarTop() const {
        return tabs->tabBar()->convertRectTo(tabs->tabBar()->bounds(), nullptr).minY();
    }

    std::shared_ptr<Rows> rows;
    std::shared_ptr<TableView> table = std::make_shared<TableView>();
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    // Built from screen, so it must stay declared after it.
    std::shared_ptr<NavigationController> navigation = NavigationController::withRoot(screen);
    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
};

TEST_F(TableUnderBarsTest, ByDefaultTheContentKeepsClearOfTheBarsThatCoverIt) {
    const double barBottom = Window::statusBarHeight + NavigationController::barHeight;
    EXPECT_EQ(table->adjustedContentInset(), (graphics::EdgeInsets{barBottom, 0, TabBar::standardHeight, 0}))
        << "the translucent bars lie over the screen";
    // Read before lastRowAtTheEnd scrolls the table away from its start.
    EXPECT_EQ(firstRowAtTheStart().minY(), barBottom) << "the first row starts below the bar";
    EXPECT_EQ(lastRowAtTheEnd().maxY(), tabBarTop());

    // Scrolling to a row must respect the insets too: Top stops under the navigation bar and
    // Bottom above the tab bar.
    table->scrollToRow({0, 0}, TableViewScrollPosition::Top, false);
    EXPECT_EQ(firstRowAtTheStart().minY(), barBottom);
    table->scrollToRow({0, 29}, TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(table->convertRectTo(table->rectForRow({0, 29}), nullptr).maxY(), tabBarTop());

    // An opaque bar no longer overlaps the screen, so the view is laid out again and the table
    // takes the new bounds before the insets are read. The top inset drops to 0.
    navigation->navigationBar()->setTranslucent(false);
    navigation->view()->setNeedsLayout();
    RunLoop::main().runPending();
    table->setFrame(screen->view()->bounds());
    EXPECT_EQ(table->adjustedContentInset(), (graphics::EdgeInsets{0, 0, TabBar::standardHeight, 0}))
        << "below an opaque bar only the tab bar covers the table";
    EXPECT_EQ(lastRowAtTheEnd().maxY(), tabBarTop());
}

TEST_F(TableUnderBarsTest, TurnedOffOrWithBarsHiddenOnlyTheContentInsetCounts) {
    table->setContentInset({5, 0, 7, 0});
    table->setContentInsetAdjustmentBehavior(ScrollViewContentInsetAdjustment::never);
    EXPECT_EQ(table->adjustedContentInset(), (graphics::EdgeInsets{5, 0, 7, 0}));
    // Without the adjustment just the table's own bottom inset of 7 keeps the last row off the
    // window's lower edge.
    EXPECT_EQ(lastRowAtTheEnd().maxY(), window->bounds().maxY() - 7)
        << "the last row stays under the tab bar";

    table->setContentInsetAdjustmentBehavior(ScrollViewContentInsetAdjustment::automatic);
    // With both bars hidden the automatic setting adds nothing, so the result matches the one with
    // adjustment turned off.
    navigation->setNavigationBarHidden(true, false);
    tabs->tabBar()->setHidden(true);
    EXPECT_EQ(table->adjustedContentInset(), (graphics::EdgeInsets{5, 0, 7, 0}));
}

} // namespace
} // namespace platform::ui
