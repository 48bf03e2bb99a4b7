/*
 * Turns JSON values into table rows and the user's edits back into JSON. A row receives its value
 * through setJsonObject, which fills the control and keeps a copy; an edit then goes through the
 * row's slot into the open tree, and the copy is renewed to match. The slot therefore has to point
 * at the shown value before the user can edit. Controls are attached during the first layout and
 * only placed again in later ones.
 */
#include "addons/JsonValueCells.h"

#include "addons/VelkFileManager.h"
#include "platform/core/SharedFromThis.h"

#include <charconv>

namespace harrowmere {
namespace {

// A number when the whole text reads as one, as the default number formatter reads it:
// optional sign, digits and one decimal point.
std::optional<EditableJson> numberFromText(const std::string& text) {
    // The filter keeps out exponents, "inf" and "nan", which from_chars would accept as a double:
    // "1e5" gives nothing.
    if (text.empty() || text.find_first_not_of("+-.0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // from_chars takes no leading plus, so it is skipped and "+5" reads as 5.
    const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    std::int64_t whole = 0;
    // The integer is tried first so that "12" stays an integer. "12.5" stops at the point, leaves
    // text over and is read as a double below, as is a whole number too large for 64 bits.
    if (const auto [rest, error] = std::from_chars(begin, end, whole); error == std::errc() && rest == end) {
        return EditableJson(whole);
    }
    double real = 0;
    if (const auto [rest, error] = std::from_chars(begin, end, real); error == std::errc() && rest == end) {
        return EditableJson(real);
    }
    return std::nullopt;
}

} // namespace

JsonRowKind rowKind(const EditableJson& value) {
    if (value.is_boolean()) {
        return JsonRowKind::toggle;
    }
    return value.is_object() || value.is_array() ? JsonRowKind::container : JsonRowKind::text;
}

// A string is returned without the quotes and escapes dump() would add, because the text field's
// content is written back as the string itself.
std::string printedJsonValue(const std::optional<EditableJson>& value) {
    if (!value) {
        return "";
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    return value->is_null() ? "<null>" : value->dump();
}

JsonValueCell::JsonValueCell(platform::ui::TableViewCellStyle style, std::string identifier)
    : TableViewCell(style, std::move(identifier)) {}

void JsonValueCell::setJsonObject(std::optional<EditableJson> value) {
    jsonObject_ = std::move(value);
}

void JsonValueCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // A view cannot hand itself out while it is being made, so the outlets join it here.
    if (keyLabel->superview() == nullptr) {
        contentView()->addSubview(keyLabel);
    }
    const auto bounds = contentView()->bounds();
    keyLabel->setFrame({{16, 0}, {bounds.size.width * 0.45 - 16, bounds.size.height}});
    layoutControl(bounds);
}

void JsonTextCell::setJsonObject(std::optional<EditableJson> value) {
    // The text has to be printed before the value is moved into the base class.
    textField->setText(printedJsonValue(value));
    JsonValueCell::setJsonObject(std::move(value));
}

void JsonTextCell::layoutControl(const platform::graphics::Rect& bounds) {
    if (textField->superview() == nullptr) {
        contentView()->addSubview(textField);
        textField->setDelegate(platform::sharedFrom(*this));
    }
    // With a width of 300 the label spans 16 to 135 and the field 135 to 284, which leaves 16 at
    // either edge.
    textField->setFrame(
        {{bounds.size.width * 0.45, 6}, {bounds.size.width * 0.55 - 16, bounds.size.height - 12}});
}

bool JsonTextCell::textFieldShouldBeginEditing(platform::ui::TextField& field) {
    const bool number = jsonObject() && jsonObject()->is_number();
    field.inputTraits().keyboardType =
        number ? platform::ui::KeyboardType::DecimalPad : platform::ui::KeyboardType::Default;
    return true;
}

// Returning true leaves the edit to the field and the tree untouched: clearing a number empties
// the field while the tree keeps the last number that could be read. Returning false means the
// edit was already applied here.
bool JsonTextCell::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                     platform::ui::TextRange range,
                                                     const std::string& replacement) {
    if (!jsonObject() || !(jsonObject()->is_string() || jsonObject()->is_number())) {
        return true;
    }
    std::string candidate = field.text();
    platform::ui::replaceRange(candidate, range, replacement);
    std::optional<EditableJson> value =
        jsonObject()->is_string() ? std::optional<EditableJson>(candidate) : numberFromText(candidate);
    if (!value) {
        return true;
    }
    slot.write(*value);
    // The field is filled from the stored value, not from the typed text, so "05" in a number row
    // becomes 5 and shows as "5".
    setJsonObject(std::move(value));
    return false;
}

void JsonToggleCell::setJsonObject(std::optional<EditableJson> value) {
    if (value && value->is_boolean()) {
        valueSwitch->setOn(value->get<bool>(), false);
    }
    JsonValueCell::setJsonObject(std::move(value));
}

void JsonToggleCell::layoutControl(const platform::graphics::Rect& bounds) {
    if (valueSwitch->superview() == nullptr) {
        contentView()->addSubview(valueSwitch);
        valueSwitch->setOnTintColor(VelkFileManager::shared().textColor);
        // The cell owns the switch and the switch its action, so a strong capture would keep the
        // cell alive for good.
        valueSwitch->addAction(platform::ui::controlEvent::ValueChanged,
                               [weakSelf = platform::weakFrom(*this)](platform::ui::Control&) {
                                   if (const auto cell = weakSelf.lock()) {
                                       cell->switchUpdated();
                                   }
                               });
    }
    // 67 is the switch's width of 51 plus a margin of 16; in a row 45 high it sits 7 from the top.
    valueSwitch->setFrame({{bounds.size.width - 67, (bounds.size.height - 31) / 2}, {51, 31}});
}

void JsonToggleCell::switchUpdated() {
    const bool on = valueSwitch->isOn();
    slot.write(on);
    // The base version is called on purpose: the switch already shows this state and only the kept
    // copy has to follow.
    JsonValueCell::setJsonObject(EditableJson(on));
}

} // namespace harrowmere
