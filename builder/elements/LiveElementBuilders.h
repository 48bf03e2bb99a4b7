#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <string>

namespace harrowmere {

class FacetimeView;
class Ultimate3DObject;

// What the camera and 3D builders of both key sets share; each passes its own key names.

// "cameraPosition" as a text: the rear camera when it is "rear" in any letter case, else the
// front one; the front one without a text. The view's own name from the name key.
std::shared_ptr<FacetimeView> makeCameraElement(const platform::Json& element, const std::string& positionKey,
                                                const std::string& nameKey,
                                                const platform::graphics::Rect& frame);

// The scene named by the file-name key (none: the empty name); alpha read leniently from its
// key when that holds a text; the background colour from its key, "clear" without one.
std::shared_ptr<Ultimate3DObject>
makeSceneElement(const platform::Json& element, const std::string& fileNameKey, const std::string& alphaKey,
                 const std::string& backgroundKey, const platform::graphics::Rect& frame);

} // namespace harrowmere
