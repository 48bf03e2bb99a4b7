#pragma once

namespace harrowmere {

// Adopted by the image views that may play an animated GIF from a URL (velk_setImage's GIF
// branch); a plain image view refuses GIF URLs.
class GIFAnimatable {
public:
    static constexpr const char* protocolName = "GIFAnimatable";

protected:
    GIFAnimatable() = default;
    ~GIFAnimatable() = default;
};

} // namespace harrowmere
