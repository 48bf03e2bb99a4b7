#pragma once

#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class Button;
class ImageView;
class Label;
class TableView;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType {
    None,
    DisclosureIndicator,
    DetailDisclosureButton,
    Checkmark,
    DetailButton
};
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

// One row of a table. Its text label, detail label and image view live in its content view and
// are made when first asked for (the default style has no detail label). The table reuses cells
// by their reuse identifier.
//
// Touches anywhere on the cell that no control inside it takes select the row.
class TableViewCell : public View {
public:
    static constexpr double accessoryWidth = 33;
    static constexpr double editingControlWidth = 38;
    static constexpr double deleteConfirmationWidth = 82;
    static constexpr double horizontalMargin = 15;

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           std::string reuseIdentifier = "");

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<View>& contentView();
    const std::shared_ptr<Label>& textLabel();
    // None for the default style.
    std::shared_ptr<Label> detailTextLabel();
    const std::shared_ptr<ImageView>& imageView();

    // Behind the content; the selected background covers it while the row is selected or
    // highlighted (grey unless replaced).
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Shown in place of the accessory type.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) {
        selectionStyle_ = style;
        noteDisplayChange();
    }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    // Set by the table on the rows it edits: they show the editing control.
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);
    // The red button that confirms a delete, present while the table shows it on this row.
    const std::shared_ptr<Button>& deleteConfirmationButton() const { return deleteButton_; }
    // The round button before the content in editing mode that asks for the confirmation.
    const std::shared_ptr<Button>& editingControl() const { return editingControl_; }

    // Called by the table before it hands the cell out again; subclasses clear their state.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void draw(graphics::Canvas& canvas) const override;

    std::shared_ptr<View> hitTest(graphics::Point point) override;
    void touchesBegan(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

private:
    friend class TableView;
    std::shared_ptr<TableView> table() const;
    void showEditingControl(bool shown);
    void showDeleteConfirmation(const std::string& title);
    void hideDeleteConfirmation();
    void updateSelectedBackground();
    // Rows being edited, or asking to confirm a delete, show no accessory.
    bool showsAccessory() const { return !editing_ && !deleteButton_; }
    graphics::Rect contentFrame() const;
    void layoutContent();

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    // Set by the table that shows the cell: the line along its bottom edge.
    std::optional<graphics::Color> separatorColor_;
    graphics::EdgeInsets separatorInset_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<Button> editingControl_;
    std::shared_ptr<Button> deleteButton_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
};

} // namespace platform::ui
