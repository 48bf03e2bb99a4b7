#pragma once

#include "addons/JsonNodeRef.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Switch.h"
#include "platform/ui/views/TableViewCell.h"
#include "platform/ui/views/TextField.h"

#include <optional>

namespace harrowmere {

// Which row shows a value: a switch for a Boolean, a row that opens the nested explorer for an
// object or an array, a text field for anything else.
enum class JsonRowKind { toggle, container, text };
JsonRowKind rowKind(const EditableJson& value);

// A row of an explorer: one value of the open tree and the slot it writes to. The dictionary
// explorer's rows show their key; the array explorer's container rows their element number.
class JsonValueCell : public platform::ui::TableViewCell {
public:
    JsonValueCell(platform::ui::TableViewCellStyle style, std::string identifier);

    std::shared_ptr<platform::ui::Label> keyLabel = std::make_shared<platform::ui::Label>();
    JsonSlot slot;

    const std::optional<EditableJson>& jsonObject() const { return jsonObject_; }
    virtual void setJsonObject(std::optional<EditableJson> value);

    void layoutSubviews() override;

protected:
    // Places the row's own control beside the label.
    virtual void layoutControl(const platform::graphics::Rect& /*bounds*/) {}

private:
    std::optional<EditableJson> jsonObject_;
};

// A string, number or null in a text field. Each edit goes into the tree at its range; a number
// changes only to text that reads as a number, and null never changes.
class JsonTextCell : public JsonValueCell, public platform::ui::TextFieldDelegate {
public:
    using JsonValueCell::JsonValueCell;

    std::shared_ptr<platform::ui::TextField> textField = std::make_shared<platform::ui::TextField>();

    void setJsonObject(std::optional<EditableJson> value) override;
    bool textFieldShouldBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field, platform::ui::TextRange range,
                                           const std::string& replacement) override;

protected:
    void layoutControl(const platform::graphics::Rect& bounds) override;
};

// A Boolean as a switch.
class JsonToggleCell : public JsonValueCell {
public:
    using JsonValueCell::JsonValueCell;

    std::shared_ptr<platform::ui::Switch> valueSwitch = std::make_shared<platform::ui::Switch>();

    void setJsonObject(std::optional<EditableJson> value) override;
    // The switch's state goes into the tree.
    void switchUpdated();

protected:
    void layoutControl(const platform::graphics::Rect& bounds) override;
};

// The printed form of a value in a text row.
std::string printedJsonValue(const std::optional<EditableJson>& value);

} // namespace harrowmere
