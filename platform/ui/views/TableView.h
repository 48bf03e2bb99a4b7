#pragma once

#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/IndexPath.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TableViewCell.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellSeparatorStyle { None, SingleLine };

// Where a table's rows come from. Counts are asked for at reload and at each row update, cells
// whenever a row comes into view.
class TableViewDataSource {
public:
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAt(TableView&, const IndexPath&) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, int /*section*/) { return {}; }
    virtual std::optional<std::string> titleForFooterInSection(TableView&, int /*section*/) { return {}; }
    virtual bool canEditRowAt(TableView&, const IndexPath&) { return true; }
    // The user confirmed an edit of the row; the source changes its data and the table.
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
    // A left swipe over a row whose editing style is delete asks for the delete confirmation
    // only when the source says so; editing mode offers it either way.
    virtual bool supportsSwipeToDelete(TableView&) { return false; }

protected:
    ~TableViewDataSource() = default;
};

// What a table tells and asks about its rows; it hears the scrolling too. An empty answer
// leaves the table's own value.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAt(TableView&, const IndexPath&) { return {}; }
    virtual std::optional<double> heightForHeaderInSection(TableView&, int /*section*/) { return {}; }
    virtual std::optional<double> heightForFooterInSection(TableView&, int /*section*/) { return {}; }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didSelectRowAt(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAt(TableView&, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRowAt(TableView&, const IndexPath&) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::optional<std::string> titleForDeleteConfirmationButtonForRowAt(TableView&,
                                                                                const IndexPath&) {
        return {};
    }

protected:
    ~TableViewDelegate() = default;
};

// Rows in sections, scrolled vertically. Only the rows in view have cells: they are asked for
// as they come into view and handed back to the reuse queue of their identifier as they leave.
class TableView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;

    static constexpr double defaultRowHeight = 44;
    // Cells kept per reuse identifier; more would only pile up when a data source makes new
    // cells without dequeuing them.
    static constexpr std::size_t maximumQueuedCells = 32;
    static constexpr const char* defaultDeleteConfirmationTitle = "Delete";

    // A change of rows with its animation kind, kept for tests and the script driver.
    struct RowUpdate {
        enum class Kind { Insert, Delete, Reload };
        Kind kind;
        std::vector<IndexPath> indexPaths;
        TableViewRowAnimation animation;
    };

    explicit TableView(const graphics::Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);

    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    // Headers and footers with neither a title nor a view are 0 high in the plain style.
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style) {
        separatorStyle_ = style;
        noteDisplayChange();
    }
    const graphics::Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const graphics::Color& color) {
        separatorColor_ = color;
        noteDisplayChange();
    }
    const graphics::EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const graphics::EdgeInsets& inset) {
        separatorInset_ = inset;
        noteDisplayChange();
    }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) {
        allowsSelection_ = allows;
        noteDisplayChange();
    }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool allows) {
        allowsSelectionDuringEditing_ = allows;
        noteDisplayChange();
    }

    // Cells
    void registerCell(const std::string& identifier, CellFactory factory);
    template <class Cell> void registerCellClass(const std::string& identifier) {
        registerCell(identifier, [identifier] {
            return std::make_shared<Cell>(TableViewCellStyle::Default, identifier);
        });
    }
    // A queued cell of the identifier, else a new one from its registration, else none.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    // As above, but an identifier without a registration or a queued cell is a fault of the
    // program: it stops with a fatal error that names the identifier.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath&);

    // Rows and geometry (after any pending reload)
    int numberOfSections();
    int numberOfRowsInSection(int section);
    graphics::Rect rectForRow(const IndexPath& indexPath);
    graphics::Rect rectForHeaderInSection(int section);
    std::optional<IndexPath> indexPathForRowAt(graphics::Point point);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // The cell of a row in view, else none.
    std::shared_ptr<TableViewCell> cellForRowAt(const IndexPath& indexPath);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    // The header view of a section in view: the delegate's, or the one the table made for the
    // section's title.
    std::shared_ptr<View> headerViewForSection(int section);
    void scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // Asks the data source for everything again; the cells in view go back to their queues.
    void reloadData();
    // Row changes after the data source has changed its data. Outside beginUpdates / endUpdates
    // each takes effect at once; inside, all take effect at endUpdates. Deleted rows are counted
    // in the old numbering, inserted rows in the new. When the source's new counts disagree with
    // the changes, the table reloads everything.
    void insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();
    const std::vector<RowUpdate>& rowUpdates() const { return rowUpdates_; }

    // Selection: programmatic changes do not tell the delegate; a tap does.
    std::optional<IndexPath> indexPathForSelectedRow() const { return selectedRow_; }
    void selectRow(const std::optional<IndexPath>& indexPath, bool animated,
                   TableViewScrollPosition position);
    void deselectRow(const IndexPath& indexPath, bool animated);

    // Editing: rows whose style is delete show a round button that asks for the delete
    // confirmation; the confirmation's button commits the delete through the data source.
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated);
    void showDeleteConfirmation(const IndexPath& indexPath);
    void hideDeleteConfirmation();
    std::optional<IndexPath> deleteConfirmationRow() const { return deleteConfirmationRow_; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

protected:
    bool takesBarInsetsWhateverItsContent() const override { return true; }

private:
    friend class TableViewCell;

    struct SectionGeometry {
        double headerTop = 0;
        double headerHeight = 0;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        double footerTop = 0;
        double footerHeight = 0;
    };
    struct PendingUpdates {
        std::vector<IndexPath> deleted;
        std::vector<IndexPath> inserted;
        std::vector<IndexPath> reloaded;
    };

    void loadIfNeeded();
    void computeGeometry();
    double headerHeight(int section, bool hasContent);
    double footerHeight(int section, bool hasContent);
    void layoutVisibleCells();
    void layoutSectionViews();
    std::shared_ptr<View> makeSectionView(int section, bool header);
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    std::shared_ptr<TableViewCell> makeCell(const IndexPath& indexPath);
    void queueUpdate(RowUpdate::Kind kind, const std::vector<IndexPath>& indexPaths,
                     TableViewRowAnimation animation);
    void applyUpdates(PendingUpdates updates);
    // Whether the changes take the counts at the last reload to the source's new ones.
    bool updatesMatch(const PendingUpdates& updates, const std::vector<int>& newCounts) const;
    void cellTapped(TableViewCell& cell);
    void cellTouchedDown(TableViewCell& cell, bool down);
    void editingControlTapped(TableViewCell& cell);
    void deleteConfirmed(TableViewCell& cell);
    void swipedToDelete(GestureRecognizer& swipe);
    TableViewCellEditingStyle editingStyleForRow(const IndexPath& indexPath);
    bool isValid(const IndexPath& indexPath) const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = defaultRowHeight;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    graphics::Color separatorColor_{0.78, 0.78, 0.8, 1};
    graphics::EdgeInsets separatorInset_{0, TableViewCell::horizontalMargin, 0, 0};
    bool allowsSelection_ = true;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;

    bool needsReload_ = true;
    std::vector<int> rowCounts_;
    std::vector<SectionGeometry> sections_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visibleCells_;
    std::map<int, std::shared_ptr<View>> headerViews_;
    std::map<int, std::shared_ptr<View>> footerViews_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reuseQueues_;
    std::map<std::string, CellFactory> registrations_;
    std::optional<IndexPath> selectedRow_;
    std::optional<IndexPath> deleteConfirmationRow_;
    int updateDepth_ = 0;
    PendingUpdates pending_;
    std::vector<RowUpdate> rowUpdates_;
    std::shared_ptr<GestureRecognizer> swipeToDelete_;
    // Lets the swipe run alongside the scrolling pan, which would otherwise fail it.
    std::shared_ptr<GestureRecognizerDelegate> swipeAlongsideScrolling_;
};

} // namespace platform::ui
