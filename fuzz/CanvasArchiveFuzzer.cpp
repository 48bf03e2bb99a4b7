// Keyed archives of free-form canvases as the defaults hold them: unarchived with the canvas's
// classes only, laid out, drawn and archived again.

#include "builder/screens/VelkArchiver.h"
#include "fuzz/FuzzProcess.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/ui/rendering/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto canvas = harrowmere::VelkArchiver::viewFromArchive(platform::Data(data, data + size));
    if (canvas == nullptr) {
        return 0;
    }
    canvas->layoutIfNeeded();
    auto frame = platform::ui::Renderer::render(*canvas, 1);
    (void)frame;
    const platform::Data archived = platform::KeyedArchiver::archivedData(*canvas);
    // What this program archives, it reads back.
    if (harrowmere::VelkArchiver::viewFromArchive(archived) == nullptr) {
        std::abort();
    }
    return 0;
}
