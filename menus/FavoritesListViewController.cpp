#include "menus/FavoritesListViewController.h"

#include "menus/FavoritesStore.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/VelkApplication.h"

namespace harrowmere {

namespace ui = platform::ui;

namespace {

const ScreenInfo* entryAt(const FavoriteScreens& favorites, const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= favorites.size()) {
        return nullptr;
    }
    return &favorites[static_cast<std::size_t>(indexPath.row)];
}

} // namespace

FavoritesListViewController::FavoritesListViewController() {
    tableView_->registerCellClass<ui::TableViewCell>(cellIdentifier);
    tableView_->setSeparatorInset({});
}

std::shared_ptr<FavoritesListViewController> FavoritesListViewController::self() {
    return platform::sharedFrom(*this);
}

void FavoritesListViewController::viewDidLoad() {
    VelkViewController::viewDidLoad();
    const auto frame = view()->frame();
    tableView_->setFrame(
        {frame.origin.x, frame.origin.y, frame.width(), VelkApplication::shared()->screenHeight()});
    view()->addSubview(tableView_);
    tableView_->setDelegate(self());
    tableView_->setDataSource(self());
    tableView_->reloadData();
    auto& center = platform::NotificationCenter::defaultCenter();
    observer_ = center.addObserver(favoriteScreensDidChangeNotification,
                                   [weak = std::weak_ptr<FavoritesListViewController>(self())](const auto&) {
                                       if (const auto screen = weak.lock()) {
                                           screen->favoriteScreensDidChange();
                                       }
                                   });
    auto edit = std::make_shared<ui::BarButtonItem>(ui::SystemItem::Edit);
    edit->setTarget(self(), &FavoritesListViewController::editTapped);
    navigationItem()->setRightBarButtonItem(edit);
}

void FavoritesListViewController::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    // Only the laid-out view tells the usable height: the list ends where the banner begins,
    // so that its last rows can be brought out from under it.
    auto frame = tableView_->frame();
    frame.size.height = screenHeight();
    tableView_->setFrame(frame);
}

void FavoritesListViewController::editTapped() {
    tableView_->setEditing(!tableView_->isEditing(), true);
}

void FavoritesListViewController::favoriteScreensDidChange() {
    tableView_->setDelegate(self());
    tableView_->setDataSource(self());
    tableView_->reloadData();
}

int FavoritesListViewController::numberOfRowsInSection(ui::TableView&, int /*section*/) {
    return static_cast<int>(loadFavoriteScreens().size());
}

std::shared_ptr<ui::TableViewCell> FavoritesListViewController::cellForRowAt(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(cellIdentifier, indexPath);
    const auto favorites = loadFavoriteScreens();
    const auto* entry = entryAt(favorites, indexPath);
    const auto nickname = entry ? entry->find("itemNickname") : ScreenInfo::const_iterator{};
    cell->textLabel()->setText(entry && nickname != entry->end() ? nickname->second : "");
    return cell;
}

void FavoritesListViewController::commitEditingStyle(ui::TableView& table,
                                                     ui::TableViewCellEditingStyle style,
                                                     const ui::IndexPath& indexPath) {
    if (style != ui::TableViewCellEditingStyle::Delete) {
        return;
    }
    bool deleted = false;
    changeFavoriteScreens([&](FavoriteScreens& favorites) {
        if (entryAt(favorites, indexPath) != nullptr) {
            favorites.erase(favorites.begin() + indexPath.row);
            deleted = true;
        }
    });
    if (!deleted) {
        // The store changed under the table: show what it holds now rather than delete a row
        // that has no entry.
        table.reloadData();
        return;
    }
    table.deleteRows({indexPath}, ui::TableViewRowAnimation::Right);
}

void FavoritesListViewController::didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    const auto favorites = loadFavoriteScreens();
    const auto* entry = entryAt(favorites, indexPath);
    if (entry == nullptr) {
        return;
    }
    const auto itemId = entry->find("itemId");
    if (itemId == entry->end()) {
        return;
    }
    const auto model = VelkApplication::shared();
    const auto navigation = navigationController();
    const auto controller =
        model->handleTapToLoad(model->getScreenDataByItemId(itemId->second), nullptr, navigation);
    if (controller != nullptr && navigation != nullptr) {
        navigation->pushViewController(controller, true);
    }
}

} // namespace harrowmere
