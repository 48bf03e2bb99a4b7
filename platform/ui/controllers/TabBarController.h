#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class TabBar;
class TabBarController;

// Asked before a tab the user taps is selected, and told afterwards.
class TabBarControllerDelegate {
public:
    virtual bool shouldSelect(TabBarController& /*tabBarController*/,
                              const std::shared_ptr<ViewController>& /*controller*/) {
        return true;
    }
    virtual void didSelect(TabBarController& /*tabBarController*/,
                           const std::shared_ptr<ViewController>& /*controller*/) {}

protected:
    ~TabBarControllerDelegate() = default;
};

// Controllers side by side under a tab bar; only the selected one's view is in the tab bar
// controller's view, so the other tabs are out of the window. An empty list is allowed and
// selects nothing.
class TabBarController : public ViewController {
public:
    static constexpr double tabBarHeight = 49;

    TabBarController();
    ~TabBarController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
    // Keeps the selected controller when it stays, else selects the first.
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers);

    std::optional<std::size_t> selectedIndex() const;
    // Selecting from code does not ask or tell the delegate; an index out of range is ignored.
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<ViewController> selectedViewController() const { return selected_.lock(); }
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }

    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;
    std::shared_ptr<ViewController> childForStatusBarAppearance() const override {
        return selectedViewController();
    }

protected:
    std::vector<std::shared_ptr<ViewController>> childrenShown() const override;
    void willForwardAppearance(bool appearing, bool animated) override;

private:
    void select(const std::shared_ptr<ViewController>& controller);
    // A tap on the tab bar: the delegate may refuse it.
    void userSelected(std::size_t index);
    void installSelectedView();
    void updateTabBar();
    void layoutContainer();
    graphics::Rect contentFrame() const;

    std::vector<std::shared_ptr<ViewController>> controllers_;
    std::shared_ptr<TabBar> tabBar_;
    std::weak_ptr<ViewController> selected_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

} // namespace platform::ui
