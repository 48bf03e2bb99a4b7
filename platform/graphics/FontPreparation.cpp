#include "platform/graphics/FontPreparation.h"

#include "platform/graphics/internal/PangoSupport.h"

namespace platform::graphics {

void prepareFonts() {
    pango::context();
}

} // namespace platform::graphics
