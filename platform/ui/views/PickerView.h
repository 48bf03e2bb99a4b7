#pragma once

#include "platform/ui/events/PanGestureRecognizer.h"
#include "platform/ui/views/View.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual int numberOfComponents(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;

protected:
    ~PickerViewDataSource() = default;
};

// How rows look and what the user chose; an empty answer leaves the picker's own value.
class PickerViewDelegate {
public:
    virtual std::optional<std::string> titleForRow(PickerView&, int /*row*/, int /*component*/) { return {}; }
    // Shown in place of the title; `reusing` is the view the slot showed before, if any.
    virtual std::shared_ptr<View> viewForRow(PickerView&, int /*row*/, int /*component*/,
                                             const std::shared_ptr<View>& /*reusing*/) {
        return nullptr;
    }
    virtual std::optional<double> rowHeightForComponent(PickerView&, int /*component*/) { return {}; }
    virtual std::optional<double> widthForComponent(PickerView&, int /*component*/) { return {}; }
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}

protected:
    ~PickerViewDelegate() = default;
};

// Wheels of rows side by side, the selected row of each in the band across the middle. A tap
// on another row in view, or a drag of a wheel, selects a row and tells the delegate;
// selecting in code tells no one.
class PickerView : public View {
public:
    static constexpr double standardHeight = 216;
    static constexpr double defaultRowHeight = 32;

    PickerView();
    explicit PickerView(const graphics::Rect& frame);

    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);

    int numberOfComponents();
    int numberOfRowsInComponent(int component);
    double rowHeightForComponent(int component);
    // -1 when the component has no rows.
    int selectedRowInComponent(int component);
    void selectRow(int row, int component, bool animated);
    void reloadAllComponents();
    // Components are reloaded together.
    void reloadComponent(int component);
    // The view the delegate gave for a row in view, if any.
    std::shared_ptr<View> viewForRow(int row, int component);

    void didMoveToSuperview() override;
    void touchesEnded(const TouchSet& touches) override;
    void layoutSubviews() override;
    void draw(graphics::Canvas& canvas) const override;

private:
    struct Component {
        int rows = 0;
        int selected = 0;
    };

    void loadIfNeeded();
    // The component under an x position in the bounds.
    std::optional<int> componentAt(double x);
    graphics::Rect componentRect(int component);
    // The row whose slot holds the y position, counted from the selected row.
    int rowAt(int component, double y);
    void userSelected(int row, int component);
    void panned(PanGestureRecognizer& pan);

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool needsReload_ = true;
    std::vector<Component> components_;
    // The delegate's row views in view, by component and row.
    std::map<std::pair<int, int>, std::shared_ptr<View>> rowViews_;
    // The rows in view whose view the delegate made since the wheel last turned.
    std::set<std::pair<int, int>> delegateRowViews_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    // The selection band's height: the first wheel's rows'.
    double bandHeight_ = defaultRowHeight;
    std::optional<int> pannedComponent_;
    int panStartRow_ = 0;
};

} // namespace platform::ui
