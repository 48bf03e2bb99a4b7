/*
 * Applies configured colours, font size and alpha to labels and buttons, and builds web elements.
 * Values are read through the element-key readers, so a missing colour is replaced by a default,
 * while a missing size or alpha leaves the view as it was. A web element begins loading before it
 * is returned, provided its address can be turned into a URL.
 */
#include "builder/elements/ElementLook.h"

#include "builder/elements/ElementKeys.h"
#include "platform/core/PercentEncoding.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/web/WebView.h"

namespace harrowmere {

void applyAlpha(platform::ui::View& view, const platform::Json& element, const std::string& key) {
    if (const auto alpha = elementNumber(element, key)) {
        view.setAlpha(*alpha);
    }
}

void applyLabelLook(platform::ui::Label& label, const platform::Json& element, const LookKeys& keys) {
    label.setBackgroundColor(elementColor(element, keys.backgroundColor, "clear"));
    label.setTextColor(elementColor(element, keys.fontColor, "#000000"));
    if (const auto size = elementFontSize(element, keys.fontSize)) {
        // Starting from the label's present font changes the size and keeps the typeface.
        label.setFont(label.font().withSize(*size));
    }
    applyAlpha(label, element, keys.alpha);
}

void applyButtonLook(platform::ui::Button& button, const platform::Json& element, const LookKeys& keys) {
    button.setBackgroundColor(elementColor(element, keys.backgroundColor, "clear"));
    // The colour is set for the normal state only; the font below has to go through the title
    // label.
    button.setTitleColor(elementColor(element, keys.fontColor, "#000000"),
                         platform::ui::controlState::Normal);
    if (const auto size = elementFontSize(element, keys.fontSize)) {
        const auto& title = button.titleLabel();
        title->setFont(title->font().withSize(*size));
    }
    applyAlpha(button, element, keys.alpha);
}

std::shared_ptr<platform::ui::View> makeWebElement(const platform::Json& element,
                                                   const std::string& addressKey,
                                                   const platform::graphics::Rect& frame) {
    auto webView = std::make_shared<platform::web::WebView>(frame);
    const auto configured = elementText(element, addressKey);
    // The default page, used without encoding, stands in only when the key holds no text. An empty
    // text counts as configured, and a text that cannot be encoded gives no address rather than
    // the default. The encoder gets the text in one piece, without the escape-keeping step of
    // encodedElementAddress.
    const auto address =
        configured
            ? platform::addingPercentEncoding(*configured, platform::AllowedCharacters::urlQueryAllowed())
            : std::optional(platform::Settings::shared().value(webElementDefaultPageSetting));
    // The parsed URL serves only as a test; the request is made from the text.
    if (address && platform::Url::fromString(*address)) {
        webView->load(platform::net::HttpRequest::get(*address));
    }
    return webView;
}

} // namespace harrowmere
