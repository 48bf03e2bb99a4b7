/*
 * Turns the JSON of a camera or a 3D element into a ready view: the key names come from the
 * caller, the view is made first, and the optional settings are then laid over it.
 */
#include "builder/elements/LiveElementBuilders.h"

#include "builder/elements/ElementKeys.h"
#include "builder/elements/FacetimeView.h"
#include "builder/elements/Ultimate3DObject.h"
#include "platform/core/Ascii.h"
#include "platform/core/Numbers.h"

namespace harrowmere {

std::shared_ptr<FacetimeView> makeCameraElement(const platform::Json& element, const std::string& positionKey,
                                                const std::string& nameKey,
                                                const platform::graphics::Rect& frame) {
    const auto position = elementText(element, positionKey);
    // A missing text short-circuits to the front camera, while "Rear" is lowered to "rear" and
    // picks the rear one.
    auto camera = FacetimeView::make(frame, position && platform::asciiLowercased(*position) == "rear");
    if (const auto name = elementText(element, nameKey)) {
        camera->name = *name;
    }
    return camera;
}

std::shared_ptr<Ultimate3DObject>
makeSceneElement(const platform::Json& element, const std::string& fileNameKey, const std::string& alphaKey,
                 const std::string& backgroundKey, const platform::graphics::Rect& frame) {
    auto scene = Ultimate3DObject::make(elementText(element, fileNameKey).value_or(""), frame);
    // Without an alpha text the scene keeps the alpha it was made with.
    if (const auto alpha = elementText(element, alphaKey)) {
        scene->setAlpha(platform::leadingDecimalNumber(*alpha));
    }
    scene->setBackgroundColor(elementColor(element, backgroundKey, "clear"));
    return scene;
}

} // namespace harrowmere
