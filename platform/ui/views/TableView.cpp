/*
 * Shows rows in sections from a data source, keeping cells only for the rows in view. A reload
 * caches the row counts, the geometry pass turns counts and heights into content positions, and
 * layout compares those with the bounds to fetch, place or recycle cells and section views. Row
 * updates gathered between begin and end calls are checked against the source's new counts, then
 * shown cells and selection are renumbered, so the source must already hold the new rows when they
 * are applied. Selection is kept as an index path, so it outlasts the cell that shows it.
 */
#include "platform/ui/views/TableView.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/FatalError.h"
#include "platform/ui/events/SwipeGestureRecognizer.h"
#include "platform/ui/views/Label.h"

#include <algorithm>
#include <set>
#include <utility>

namespace platform::ui {

using graphics::Point;
using graphics::Rect;

namespace {

// Default heights by style; the setters replace them, and a height from the delegate wins over
// both.
constexpr double plainSectionHeaderHeight = 28;
constexpr double groupedSectionHeaderHeight = 35;
constexpr double groupedSectionFooterHeight = 17;
const graphics::Color plainBackground = graphics::colors::white;
const graphics::Color groupedBackground{0.94, 0.94, 0.96, 1};
const graphics::Color plainHeaderColor{0.97, 0.97, 0.97, 1};
const graphics::Color groupedHeaderTextColor = graphics::Color::fromWhite(0.43);

// Counts the paths of one section whose row passes the predicate. Duplicates count separately,
// which is why updatesMatch rules them out among insertions and deletions before it relies on the
// sums.
int count(const std::vector<IndexPath>& paths, int section, auto&& predicate) {
    return static_cast<int>(std::count_if(paths.begin(), paths.end(), [&](const IndexPath& path) {
        return path.section == section && predicate(path.row);
    }));
}

} // namespace

// The style fixes the starting heights and background. A plain table's footers start at the same
// height as its headers; a grouped table's are lower.
TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame), style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Grouped ? groupedSectionHeaderHeight
                                                            : plainSectionHeaderHeight),
      sectionFooterHeight_(style == TableViewStyle::Grouped ? groupedSectionFooterHeight
                                                            : plainSectionHeaderHeight) {
    setBackgroundColor(style == TableViewStyle::Grouped ? groupedBackground : plainBackground);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    noteDisplayChange();
    dataSource_ = std::move(dataSource);
    // The source is not asked here. The reload waits for the next layout or query that calls
    // loadIfNeeded, so several changes in a row cost one reload.
    needsReload_ = true;
    setNeedsLayout();
}

// The scroll view part keeps its own pointer to the same object, so both must be set together. The
// delegate supplies heights and section views, hence the full reload.
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    delegate_ = std::move(delegate);
    needsReload_ = true;
    setNeedsLayout();
}

// Serves rows for which the delegate gives no height. Positions are recomputed from the cached
// counts, without asking the source for new ones.
void TableView::setRowHeight(double height) {
    noteDisplayChange();
    rowHeight_ = height;
    computeGeometry();
}

void TableView::setSectionHeaderHeight(double height) {
    noteDisplayChange();
    sectionHeaderHeight_ = height;
    computeGeometry();
}

void TableView::setSectionFooterHeight(double height) {
    noteDisplayChange();
    sectionFooterHeight_ = height;
    computeGeometry();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    noteDisplayChange();
    // A view that has since been moved to another parent is left there; only one still in this
    // table is removed.
    if (tableHeaderView_ && tableHeaderView_->superview().get() == this) {
        tableHeaderView_->removeFromSuperview();
    }
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) {
        addSubview(tableHeaderView_);
    }
    // The view's current frame height decides where the first section starts, so setting the view
    // again after changing its height moves the rows.
    computeGeometry();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    noteDisplayChange();
    if (tableFooterView_ && tableFooterView_->superview().get() == this) {
        tableFooterView_->removeFromSuperview();
    }
    tableFooterView_ = std::move(view);
    if (tableFooterView_) {
        addSubview(tableFooterView_);
    }
    // The footer view's height is added to the content height here; layoutSubviews then places the
    // view at the very end of the content.
    computeGeometry();
}

// Cells

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
    registrations_.insert_or_assign(identifier, std::move(factory));
}

// Prefers a queued cell, the one queued last, and falls back to the registered factory. Only a
// queued cell gets prepareForReuse, as a fresh one has no old content. With neither a queued cell
// nor a registration the result is null.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    if (auto queue = reuseQueues_.find(identifier); queue != reuseQueues_.end() && !queue->second.empty()) {
        auto cell = std::move(queue->second.back());
        queue->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    if (const auto registration = registrations_.find(identifier); registration != registrations_.end()) {
        return registration->second();
    }
    return nullptr;
}

// The strict form: a missing registration is a fatal error rather than a null result. The index
// path plays no part in choosing the cell.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier,
                                                              const IndexPath&) {
    auto cell = dequeueReusableCell(identifier);
    if (!cell) {
        fatalError("unable to dequeue a cell with identifier " + identifier +
                   " - must register a nib or a class for the identifier");
    }
    return cell;
}

// Takes a cell off the table and clears the touch highlight and delete confirmation, so neither
// shows up on the next row to use it. The caller must drop its own entry in visibleCells_.
void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    cell->setHighlighted(false);
    cell->hideDeleteConfirmation();
    // A cell without an identifier could not be found again by dequeueReusableCell, so it is let
    // go.
    if (cell->reuseIdentifier().empty()) {
        return;
    }
    auto& queue = reuseQueues_[cell->reuseIdentifier()];
    // A full queue lets the extra cell go, which bounds what a long scroll can keep in memory.
    if (queue.size() < maximumQueuedCells) {
        queue.push_back(cell);
    }
}

std::shared_ptr<TableViewCell> TableView::makeCell(const IndexPath& indexPath) {
    std::shared_ptr<TableViewCell> cell;
    if (const auto source = dataSource()) {
        cell = source->cellForRowAt(*this, indexPath);
    }
    // An empty cell stands in, so the layout code can use the result without a null check.
    if (!cell) {
        consoleLine("TableView: the data source gave no cell for a row; showing an empty one");
        cell = std::make_shared<TableViewCell>();
    }
    return cell;
}

// Rows and geometry

void TableView::loadIfNeeded() {
    if (!needsReload_) {
        return;
    }
    // Cleared before the source is asked, so a source that calls numberOfSections or a similar
    // query from its callbacks does not start a second reload.
    needsReload_ = false;
    // Shown cells go to the reuse queues and can serve the new rows. Header and footer views have
    // no queue and are made anew.
    for (const auto& [indexPath, cell] : visibleCells_) {
        enqueue(cell);
    }
    visibleCells_.clear();
    for (auto* views : {&headerViews_, &footerViews_}) {
        for (const auto& [section, view] : *views) {
            view->removeFromSuperview();
        }
        views->clear();
    }
    rowCounts_.clear();
    if (const auto source = dataSource()) {
        // Negative counts are treated as zero. Without a data source the table simply has no
        // sections.
        const int sections = std::max(0, source->numberOfSections(*this));
        for (int section = 0; section < sections; ++section) {
            rowCounts_.push_back(std::max(0, source->numberOfRowsInSection(*this, section)));
        }
    }
    // The selection stays with its position, not its content: if row 3 was selected and the
    // section still has at least four rows, row 3 remains selected.
    if (selectedRow_ && !isValid(*selectedRow_)) {
        selectedRow_.reset();
    }
    // Queuing the cells has already taken the confirmation off the screen, so the record of it
    // must go too.
    deleteConfirmationRow_.reset();
    computeGeometry();
}

// Checks against the cached counts, so it tells the truth about the source only after
// loadIfNeeded. The bounds checks on the section come first because they guard the index into
// rowCounts_.
bool TableView::isValid(const IndexPath& indexPath) const {
    return indexPath.section >= 0 && indexPath.section < static_cast<int>(rowCounts_.size()) &&
           indexPath.row >= 0 && indexPath.row < rowCounts_[static_cast<std::size_t>(indexPath.section)];
}

// A height from the delegate is final, even zero, and a negative one becomes zero. Otherwise a
// grouped table reserves the space for an untitled section as well, while a plain one closes it
// up.
double TableView::headerHeight(int section, bool hasContent) {
    if (const auto listener = delegate()) {
        if (const auto height = listener->heightForHeaderInSection(*this, section)) {
            return std::max(0.0, *height);
        }
    }
    return hasContent || style_ == TableViewStyle::Grouped ? sectionHeaderHeight_ : 0;
}

double TableView::footerHeight(int section, bool hasContent) {
    if (const auto listener = delegate()) {
        if (const auto height = listener->heightForFooterInSection(*this, section)) {
            return std::max(0.0, *height);
        }
    }
    return hasContent || style_ == TableViewStyle::Grouped ? sectionFooterHeight_ : 0;
}

// Walks down the content once, stacking header view, sections and footer view. With a 50 high
// table header, a 28 high section header and two rows of 44, the section header sits at 50, the
// rows at 78 and 122, and the section footer at 166. It uses the cached counts, so new counts must
// be stored before it is called.
void TableView::computeGeometry() {
    const auto source = dataSource();
    const auto listener = delegate();
    sections_.clear();
    double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    for (int section = 0; section < static_cast<int>(rowCounts_.size()); ++section) {
        SectionGeometry geometry;
        // The delegate's view is asked for only to learn whether there is one; makeSectionView
        // asks again when the header comes into view.
        const bool hasHeader = (source && source->titleForHeaderInSection(*this, section)) ||
                               (listener && listener->viewForHeaderInSection(*this, section));
        geometry.headerTop = y;
        geometry.headerHeight = headerHeight(section, hasHeader);
        y += geometry.headerHeight;
        for (int row = 0; row < rowCounts_[static_cast<std::size_t>(section)]; ++row) {
            double height = rowHeight_;
            if (listener) {
                height = listener->heightForRowAt(*this, {section, row}).value_or(rowHeight_);
            }
            // rowTops and rowHeights grow together and share the row number as index; the lookups
            // elsewhere depend on that.
            geometry.rowTops.push_back(y);
            geometry.rowHeights.push_back(std::max(0.0, height));
            y += geometry.rowHeights.back();
        }
        const bool hasFooter = (source && source->titleForFooterInSection(*this, section)) ||
                               (listener && listener->viewForFooterInSection(*this, section));
        geometry.footerTop = y;
        geometry.footerHeight = footerHeight(section, hasFooter);
        y += geometry.footerHeight;
        sections_.push_back(std::move(geometry));
    }
    if (tableFooterView_) {
        y += tableFooterView_->frame().height();
    }
    // The content is as wide as the table, so it has no sideways overflow. The layout asked for
    // next moves the cells to the new positions.
    setContentSize({bounds().width(), y});
    setNeedsLayout();
}

int TableView::numberOfSections() {
    loadIfNeeded();
    return static_cast<int>(rowCounts_.size());
}

int TableView::numberOfRowsInSection(int section) {
    loadIfNeeded();
    return section >= 0 && section < static_cast<int>(rowCounts_.size())
               ? rowCounts_[static_cast<std::size_t>(section)]
               : 0;
}

// In content coordinates, and available for rows out of view too, since it needs no cell. An
// invalid path gives an empty rectangle.
Rect TableView::rectForRow(const IndexPath& indexPath) {
    loadIfNeeded();
    if (!isValid(indexPath)) {
        return {};
    }
    const auto& section = sections_[static_cast<std::size_t>(indexPath.section)];
    const auto row = static_cast<std::size_t>(indexPath.row);
    return {0, section.rowTops[row], bounds().width(), section.rowHeights[row]};
}

Rect TableView::rectForHeaderInSection(int section) {
    loadIfNeeded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) {
        return {};
    }
    const auto& geometry = sections_[static_cast<std::size_t>(section)];
    return {0, geometry.headerTop, bounds().width(), geometry.headerHeight};
}

// Only the vertical position counts. A row owns its top edge but not its bottom one, so with rows
// at 78 and 122, each 44 high, y = 122 belongs to the second. Points over headers, footers or past
// the rows give nothing.
std::optional<IndexPath> TableView::indexPathForRowAt(Point point) {
    loadIfNeeded();
    for (int section = 0; section < static_cast<int>(sections_.size()); ++section) {
        const auto& geometry = sections_[static_cast<std::size_t>(section)];
        for (std::size_t row = 0; row < geometry.rowTops.size(); ++row) {
            if (point.y >= geometry.rowTops[row] &&
                point.y < geometry.rowTops[row] + geometry.rowHeights[row]) {
                return IndexPath{section, static_cast<int>(row)};
            }
        }
    }
    return std::nullopt;
}

// Compares addresses, so a cell that has been queued or replaced is no longer found. Callers use
// this to tell whether a cell still stands for a row.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [indexPath, shown] : visibleCells_) {
        if (shown.get() == &cell) {
            return indexPath;
        }
    }
    return std::nullopt;
}

// Pending layout is done first so that the answer fits the current offset and rows. A row out of
// view has no cell and gives null; this never creates one just to answer.
std::shared_ptr<TableViewCell> TableView::cellForRowAt(const IndexPath& indexPath) {
    layoutIfNeeded();
    const auto found = visibleCells_.find(indexPath);
    return found == visibleCells_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [indexPath, cell] : visibleCells_) {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<IndexPath> paths;
    for (const auto& [indexPath, cell] : visibleCells_) {
        paths.push_back(indexPath);
    }
    return paths;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    layoutIfNeeded();
    const auto found = headerViews_.find(section);
    return found == headerViews_.end() ? nullptr : found->second;
}

void TableView::scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
    const Rect row = rectForRow(indexPath);
    // Checked after rectForRow because that call performs a pending reload, and the path must be
    // judged by the new counts.
    if (!isValid(indexPath)) {
        return;
    }
    // Placed within the part of the table that no bar covers.
    const auto inset = barInsets();
    const double height = bounds().height();
    double top = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::Top:
        top = row.minY() - inset.top;
        break;
    case TableViewScrollPosition::Middle:
        // Centres the row in the uncovered part. With a height of 600, insets of 64 and 49 and a
        // row centred at 1000, the offset is 1000 - 64 - 243.5 = 692.5, which puts the row's
        // middle at 307.5 on screen, halfway between the bars.
        top = row.midY() - inset.top - (height - inset.top - inset.bottom) / 2;
        break;
    case TableViewScrollPosition::Bottom:
        top = row.maxY() - height + inset.bottom;
        break;
    case TableViewScrollPosition::None:
        // Without a wanted position the scroll view decides on the move from the row's rectangle.
        scrollRectToVisible(row, animated);
        return;
    }
    // Clamping matters for rows near either end, where the wanted offset may lie outside the
    // scrollable range.
    setContentOffset(clampedContentOffset({contentOffset().x, top}), animated);
}

// Layout

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Must come before the placing below, which reads the content size and section geometry that a
    // reload replaces.
    loadIfNeeded();
    // After a resize only the width is brought up to date. Row heights are not asked for again, so
    // the positions stay as they were.
    if (contentSize().width != bounds().width()) {
        setContentSize({bounds().width(), contentSize().height});
    }
    if (tableHeaderView_) {
        tableHeaderView_->setFrame({0, 0, bounds().width(), tableHeaderView_->frame().height()});
    }
    if (tableFooterView_) {
        const double height = tableFooterView_->frame().height();
        tableFooterView_->setFrame({0, contentSize().height - height, bounds().width(), height});
    }
    layoutVisibleCells();
    layoutSectionViews();
}

// Makes the set of shown cells match the rows that meet the bounds. Rows already shown keep their
// cell and are only given their frame and state again.
void TableView::layoutVisibleCells() {
    // The bounds move with the content offset, so they can be compared directly with row frames,
    // which are in content coordinates.
    const Rect visible = bounds();
    std::map<IndexPath, Rect> inView;
    for (int section = 0; section < static_cast<int>(sections_.size()); ++section) {
        const auto& geometry = sections_[static_cast<std::size_t>(section)];
        for (std::size_t row = 0; row < geometry.rowTops.size(); ++row) {
            const Rect frame{0, geometry.rowTops[row], visible.width(), geometry.rowHeights[row]};
            if (frame.intersects(visible)) {
                inView.emplace(IndexPath{section, static_cast<int>(row)}, frame);
            }
        }
    }
    // Cells that left go back to their queues first, so the rows coming in can reuse them.
    for (auto cell = visibleCells_.begin(); cell != visibleCells_.end();) {
        if (inView.contains(cell->first)) {
            ++cell;
        } else {
            // A confirmation does not survive scrolling away: enqueue hides the button, and the
            // row is forgotten here so that a later tap is not swallowed by it.
            if (deleteConfirmationRow_ == cell->first) {
                deleteConfirmationRow_.reset();
            }
            enqueue(cell->second);
            cell = visibleCells_.erase(cell);
        }
    }
    for (const auto& [indexPath, frame] : inView) {
        auto& cell = visibleCells_[indexPath];
        const bool appearing = !cell;
        if (appearing) {
            cell = makeCell(indexPath);
        }
        cell->setFrame(frame);
        cell->separatorColor_ = separatorStyle_ == TableViewCellSeparatorStyle::SingleLine
                                    ? std::optional<graphics::Color>(separatorColor_)
                                    : std::nullopt;
        cell->separatorInset_ = separatorInset_;
        // Editing and selection are set on each pass because a reused cell may still carry the
        // state of its former row.
        cell->setEditing(editing_ && editingStyleForRow(indexPath) != TableViewCellEditingStyle::None);
        cell->setSelected(selectedRow_ == indexPath);
        if (cell->superview().get() != this) {
            // Index 0 puts cells before the section views in the subview order, so a row coming
            // into view is not placed over a header.
            insertSubview(cell, 0);
        }
        // Told last, when the cell has its frame, state and parent, so the delegate's changes are
        // not overwritten in this step. Cells that were already shown are not announced again.
        if (appearing) {
            if (const auto listener = delegate()) {
                listener->willDisplayCell(*this, *cell, indexPath);
            }
        }
    }
}

// The delegate's own view wins over a title from the source. With neither, the result is null and
// the section shows nothing there, though its space may still be reserved.
std::shared_ptr<View> TableView::makeSectionView(int section, bool header) {
    if (const auto listener = delegate()) {
        if (auto view = header ? listener->viewForHeaderInSection(*this, section)
                               : listener->viewForFooterInSection(*this, section)) {
            return view;
        }
    }
    std::optional<std::string> title;
    if (const auto source = dataSource()) {
        title = header ? source->titleForHeaderInSection(*this, section)
                       : source->titleForFooterInSection(*this, section);
    }
    if (!title) {
        return nullptr;
    }
    auto container = std::make_shared<View>();
    auto label = std::make_shared<Label>();
    const bool grouped = style_ == TableViewStyle::Grouped;
    if (!grouped) {
        container->setBackgroundColor(plainHeaderColor);
    }
    label->setText(*title);
    label->setFont(grouped ? graphics::Font::systemFont(13) : graphics::Font::boldSystemFont(17));
    label->setTextColor(grouped ? groupedHeaderTextColor : graphics::colors::black);
    container->addSubview(label);
    return container;
}

// Handles headers first, then footers, in the same way: a view is made when its strip comes into
// view and dropped when it leaves. Headers scroll with their section, since their frame comes
// straight from the geometry.
void TableView::layoutSectionViews() {
    const Rect visible = bounds();
    for (const bool header : {true, false}) {
        auto& views = header ? headerViews_ : footerViews_;
        for (int section = 0; section < static_cast<int>(sections_.size()); ++section) {
            const auto& geometry = sections_[static_cast<std::size_t>(section)];
            const Rect frame = header ? Rect{0, geometry.headerTop, visible.width(), geometry.headerHeight}
                                      : Rect{0, geometry.footerTop, visible.width(), geometry.footerHeight};
            const auto existing = views.find(section);
            if (!frame.intersects(visible)) {
                if (existing != views.end()) {
                    existing->second->removeFromSuperview();
                    views.erase(existing);
                }
                continue;
            }
            std::shared_ptr<View> view =
                existing != views.end() ? existing->second : makeSectionView(section, header);
            if (!view) {
                continue;
            }
            view->setFrame(frame);
            for (const auto& label : view->subviews()) {
                // Direct subviews fill the strip between the side margins, including those of a
                // view from the delegate. The shift turns content coordinates into the view's own:
                // a strip at y = 500 gives its label y = 0.
                label->setFrame(frame.insetBy(TableViewCell::horizontalMargin, 0).offsetBy(0, -frame.minY()));
            }
            addSubview(view);
            views[section] = view;
        }
    }
}

// Row updates

void TableView::reloadData() {
    needsReload_ = true;
    loadIfNeeded();
}

void TableView::insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation) {
    queueUpdate(RowUpdate::Kind::Insert, indexPaths, animation);
}

void TableView::deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation) {
    queueUpdate(RowUpdate::Kind::Delete, indexPaths, animation);
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation) {
    queueUpdate(RowUpdate::Kind::Reload, indexPaths, animation);
}

// Common path of the three row changes. Outside a begin and end pair the change is applied
// immediately, so the source must have been updated before the call.
void TableView::queueUpdate(RowUpdate::Kind kind, const std::vector<IndexPath>& indexPaths,
                            TableViewRowAnimation animation) {
    rowUpdates_.push_back({kind, indexPaths, animation});
    auto& queued = kind == RowUpdate::Kind::Insert   ? pending_.inserted
                   : kind == RowUpdate::Kind::Delete ? pending_.deleted
                                                     : pending_.reloaded;
    queued.insert(queued.end(), indexPaths.begin(), indexPaths.end());
    if (updateDepth_ == 0) {
        // The exchange empties pending_ before anything is applied, so changes queued by a
        // callback meanwhile start a new batch.
        applyUpdates(std::exchange(pending_, {}));
    }
}

void TableView::beginUpdates() {
    ++updateDepth_;
}

void TableView::endUpdates() {
    // An end without a matching begin is ignored, which keeps the depth from going below zero.
    if (updateDepth_ == 0) {
        return;
    }
    // With nested pairs only the outermost end applies the batch, so the counts are compared once,
    // after all the changes are in.
    if (--updateDepth_ == 0) {
        applyUpdates(std::exchange(pending_, {}));
    }
}

// Deleted and reloaded paths use the numbering before the batch, inserted ones the numbering after
// it. rowCounts_ must hold the old counts until the renumbering is done.
void TableView::applyUpdates(PendingUpdates updates) {
    loadIfNeeded();
    const auto source = dataSource();
    const auto isIn = [](const std::vector<IndexPath>& paths, const IndexPath& path) {
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    };
    std::vector<int> newCounts;
    if (source) {
        const int sections = std::max(0, source->numberOfSections(*this));
        for (int section = 0; section < sections; ++section) {
            newCounts.push_back(std::max(0, source->numberOfRowsInSection(*this, section)));
        }
    }
    // A batch that does not add up cannot be mapped to cells, so the table falls back to a full
    // reload, which is slower but ends up agreeing with the source.
    if (!source || !updatesMatch(updates, newCounts)) {
        consoleLine("TableView: the rows changed do not match the data source's counts; reloading all rows");
        reloadData();
        return;
    }

    // Where a row of the old numbering lands: after the deletions before it, then after the
    // insertions at or before its new place.
    const auto moved = [&](const IndexPath& path) -> std::optional<IndexPath> {
        if (isIn(updates.deleted, path)) {
            return std::nullopt;
        }
        int row =
            path.row - count(updates.deleted, path.section, [&](int deleted) { return deleted < path.row; });
        std::vector<int> inserted;
        for (const auto& insertion : updates.inserted) {
            if (insertion.section == path.section) {
                inserted.push_back(insertion.row);
            }
        }
        // Ascending order is needed because each insertion can push the row onto the next. For old
        // row 2 with insertions at 2 and 3, the sorted walk gives 3 and then 4; taken as 3 and 2
        // it would stop at 3.
        std::sort(inserted.begin(), inserted.end());
        for (const int insertion : inserted) {
            if (insertion <= row) {
                ++row;
            }
        }
        return IndexPath{path.section, row};
    };

    std::map<IndexPath, std::shared_ptr<TableViewCell>> remapped;
    for (const auto& [path, cell] : visibleCells_) {
        const auto target = moved(path);
        // Deleted and reloaded rows give up their cells. A reloaded row that is in view then gets
        // a new one from the data source at the next layout; the other cells move along with their
        // rows.
        if (!target || isIn(updates.reloaded, path)) {
            enqueue(cell);
        } else {
            remapped.emplace(*target, cell);
        }
    }
    visibleCells_ = std::move(remapped);
    if (selectedRow_) {
        // The selection follows its row and is lost only if that row was deleted; reloading the
        // row keeps it selected.
        selectedRow_ = moved(*selectedRow_);
    }
    // The confirmation follows its row too, but a reload ends it, because the cell that showed the
    // button has just been queued.
    if (deleteConfirmationRow_) {
        deleteConfirmationRow_ =
            isIn(updates.reloaded, *deleteConfirmationRow_) ? std::nullopt : moved(*deleteConfirmationRow_);
    }
    rowCounts_ = std::move(newCounts);
    computeGeometry();
}

// Tells whether the batch explains the step from the cached counts to the new ones. The number of
// sections must not change, as only rows can be updated this way.
bool TableView::updatesMatch(const PendingUpdates& updates, const std::vector<int>& newCounts) const {
    if (newCounts.size() != rowCounts_.size()) {
        return false;
    }
    const auto unique = [](const std::vector<IndexPath>& paths) {
        return std::set<IndexPath>(paths.begin(), paths.end()).size() == paths.size();
    };
    const auto validBefore = [this](const IndexPath& path) { return isValid(path); };
    const auto validAfter = [&newCounts](const IndexPath& path) {
        return path.section >= 0 && path.section < static_cast<int>(newCounts.size()) && path.row >= 0 &&
               path.row < newCounts[static_cast<std::size_t>(path.section)];
    };
    // Repeated paths would be counted twice in the sums below. Repeated reloads do no harm, as
    // they do not enter the sums.
    if (!unique(updates.deleted) || !unique(updates.inserted) ||
        !std::all_of(updates.deleted.begin(), updates.deleted.end(), validBefore) ||
        !std::all_of(updates.reloaded.begin(), updates.reloaded.end(), validBefore) ||
        !std::all_of(updates.inserted.begin(), updates.inserted.end(), validAfter)) {
        return false;
    }
    for (std::size_t section = 0; section < newCounts.size(); ++section) {
        const int index = static_cast<int>(section);
        const auto any = [](int) { return true; };
        // Checked for each section by itself: 5 rows with two insertions and one deletion must
        // become 6. A surplus in one section cannot make up for a lack in another.
        if (rowCounts_[section] + count(updates.inserted, index, any) - count(updates.deleted, index, any) !=
            newCounts[section]) {
            return false;
        }
    }
    return true;
}

// Selection

void TableView::selectRow(const std::optional<IndexPath>& indexPath, bool animated,
                          TableViewScrollPosition position) {
    loadIfNeeded();
    if (selectedRow_) {
        if (const auto cell = visibleCells_.find(*selectedRow_); cell != visibleCells_.end()) {
            cell->second->setSelected(false, animated);
        }
    }
    selectedRow_ = indexPath && isValid(*indexPath) ? indexPath : std::nullopt;
    if (!selectedRow_) {
        return;
    }
    if (const auto cell = visibleCells_.find(*selectedRow_); cell != visibleCells_.end()) {
        cell->second->setSelected(true, animated);
    }
    if (position != TableViewScrollPosition::None) {
        scrollToRow(*selectedRow_, position, animated);
    }
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated) {
    // Only the selected row can be deselected; for another path nothing changes.
    if (selectedRow_ != indexPath) {
        return;
    }
    selectedRow_.reset();
    if (const auto cell = visibleCells_.find(indexPath); cell != visibleCells_.end()) {
        cell->second->setSelected(false, animated);
    }
}

// Highlights only when a tap would select the row. A touch that ends clears the highlight whatever
// the current settings are.
void TableView::cellTouchedDown(TableViewCell& cell, bool down) {
    const bool selectable = allowsSelection_ && (!editing_ || allowsSelectionDuringEditing_);
    cell.setHighlighted(down && selectable && !deleteConfirmationRow_);
}

void TableView::cellTapped(TableViewCell& cell) {
    // The delegate may reload the table and so drop the cell.
    const auto self = shared_from_this();
    const auto keepCell = cell.shared_from_this();
    // Tested before the cell is looked up, so a tap on a row outside the confirmation neither
    // selects it nor reports anything.
    if (deleteConfirmationRow_) {
        // A tap anywhere while a confirmation shows only takes the confirmation away.
        hideDeleteConfirmation();
        return;
    }
    const auto indexPath = indexPathForCell(cell);
    if (!indexPath || !allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_)) {
        return;
    }
    const auto listener = delegate();
    if (selectedRow_ && *selectedRow_ != *indexPath) {
        const IndexPath previous = *selectedRow_;
        // The old row is cleared and reported before the new one is stored, so during
        // didDeselectRowAt the table has no selection. Tapping the selected row again skips this
        // but still reports didSelectRowAt.
        deselectRow(previous, false);
        if (listener) {
            listener->didDeselectRowAt(*this, previous);
        }
    }
    selectedRow_ = *indexPath;
    cell.setSelected(true);
    if (listener) {
        listener->didSelectRowAt(*this, *indexPath);
    }
}

// Editing

TableViewCellEditingStyle TableView::editingStyleForRow(const IndexPath& indexPath) {
    const auto source = dataSource();
    if (!source || !source->canEditRowAt(*this, indexPath)) {
        return TableViewCellEditingStyle::None;
    }
    const auto listener = delegate();
    return listener ? listener->editingStyleForRowAt(*this, indexPath) : TableViewCellEditingStyle::Delete;
}

void TableView::setEditing(bool editing, bool animated) {
    noteDisplayChange();
    editing_ = editing;
    hideDeleteConfirmation();
    // Only shown cells are changed here; the others take the mode from editing_ when they come
    // into view.
    for (const auto& [indexPath, cell] : visibleCells_) {
        cell->setEditing(editing && editingStyleForRow(indexPath) != TableViewCellEditingStyle::None,
                         animated);
    }
}

// Shows the button on one row at a time, and only on rows whose style is Delete. The row is
// brought into view first, because the button belongs to a cell and a row out of view has none.
void TableView::showDeleteConfirmation(const IndexPath& indexPath) {
    loadIfNeeded();
    if (!isValid(indexPath) || editingStyleForRow(indexPath) != TableViewCellEditingStyle::Delete) {
        return;
    }
    hideDeleteConfirmation();
    // Not animated, so the offset is final when cellForRowAt does the layout and looks for the
    // cell.
    scrollToRow(indexPath, TableViewScrollPosition::None, false);
    const auto cell = cellForRowAt(indexPath);
    if (!cell) {
        return;
    }
    std::string title = defaultDeleteConfirmationTitle;
    if (const auto listener = delegate()) {
        title = listener->titleForDeleteConfirmationButtonForRowAt(*this, indexPath).value_or(title);
    }
    // Recorded only once a cell is found; otherwise the next tap would be spent on dismissing a
    // confirmation nobody sees.
    deleteConfirmationRow_ = indexPath;
    cell->showDeleteConfirmation(title);
    cell->layoutIfNeeded();
}

// Works without a cell as well: the record is cleared even if the row is not among the shown ones.
void TableView::hideDeleteConfirmation() {
    if (!deleteConfirmationRow_) {
        return;
    }
    if (const auto cell = visibleCells_.find(*deleteConfirmationRow_); cell != visibleCells_.end()) {
        cell->second->hideDeleteConfirmation();
    }
    deleteConfirmationRow_.reset();
}

namespace {

// Agrees to any pairing, so the swipe to delete can be recognized together with another gesture on
// the table, such as scrolling.
class RecognizedAlongsideOthers final : public GestureRecognizerDelegate {
public:
    bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return true; }
};

} // namespace

void TableView::didMoveToSuperview() {
    ScrollView::didMoveToSuperview();
    // Runs on leaving a parent as well, hence the first test. The second keeps a table that moves
    // between parents from gaining another recognizer.
    if (superview() && !swipeToDelete_) {
        auto swipe = std::make_shared<SwipeGestureRecognizer>(
            [this](GestureRecognizer& recognizer) { swipedToDelete(recognizer); });
        swipe->setDirection(swipeDirection::Left);
        swipeAlongsideScrolling_ = std::make_shared<RecognizedAlongsideOthers>();
        swipe->setDelegate(swipeAlongsideScrolling_);
        swipeToDelete_ = swipe;
        addGestureRecognizer(swipeToDelete_);
    }
}

void TableView::swipedToDelete(GestureRecognizer& swipe) {
    const auto source = dataSource();
    // The source must support swiping for the table as a whole, and is then asked about the single
    // row below.
    if (swipe.state() != GestureState::Recognized || !source || !source->supportsSwipeToDelete(*this)) {
        return;
    }
    // The location is taken in the table's own coordinates, the same as the row positions, so it
    // stays right when the table is scrolled.
    const auto indexPath = indexPathForRowAt(swipe.locationIn(this));
    if (indexPath && source->canEditRowAt(*this, *indexPath)) {
        // This still checks the editing style, so a row the source lets be edited shows no button
        // if the delegate gives it another style.
        showDeleteConfirmation(*indexPath);
    }
}

// Deleting takes a second step, the confirmation button, while an insertion goes to the data
// source at once. A cell that no longer stands for a row is ignored.
void TableView::editingControlTapped(TableViewCell& cell) {
    const auto indexPath = indexPathForCell(cell);
    if (!indexPath) {
        return;
    }
    const auto style = editingStyleForRow(*indexPath);
    if (style == TableViewCellEditingStyle::Delete) {
        showDeleteConfirmation(*indexPath);
    } else if (style == TableViewCellEditingStyle::Insert) {
        if (const auto source = dataSource()) {
            source->commitEditingStyle(*this, style, *indexPath);
        }
    }
}

void TableView::deleteConfirmed(TableViewCell& cell) {
    // Keeps the table alive through the data source's callback, which may let go of it.
    const auto self = shared_from_this();
    // Looked up before the callback, while the cell still belongs to its row.
    const auto indexPath = indexPathForCell(cell);
    hideDeleteConfirmation();
    if (!indexPath) {
        return;
    }
    if (const auto source = dataSource()) {
        // The table removes nothing itself. The data source takes the row out of its data and
        // reports that through deleteRows or reloadData.
        source->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *indexPath);
    }
}

} // namespace platform::ui
