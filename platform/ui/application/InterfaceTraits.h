#pragma once

#include <cstdint>

namespace platform::ui {

// How the device is held. The values are the platform's, since screens set them by number
// (1 portrait, 3 landscape).
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// Which way the interface is drawn; landscape sides are those of the device turned round.
enum class InterfaceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

// A set of interface orientations a controller supports.
class InterfaceOrientationMask {
public:
    static constexpr InterfaceOrientationMask portrait() { return of(InterfaceOrientation::Portrait); }
    static constexpr InterfaceOrientationMask landscape() {
        return of(InterfaceOrientation::LandscapeLeft) | of(InterfaceOrientation::LandscapeRight);
    }
    static constexpr InterfaceOrientationMask allButUpsideDown() { return portrait() | landscape(); }
    static constexpr InterfaceOrientationMask all() {
        return allButUpsideDown() | of(InterfaceOrientation::PortraitUpsideDown);
    }
    static constexpr InterfaceOrientationMask of(InterfaceOrientation orientation) {
        return InterfaceOrientationMask(std::uint32_t{1} << static_cast<int>(orientation));
    }

    constexpr bool contains(InterfaceOrientation orientation) const {
        return (bits_ & of(orientation).bits_) != 0;
    }
    constexpr InterfaceOrientationMask operator|(InterfaceOrientationMask other) const {
        return InterfaceOrientationMask(bits_ | other.bits_);
    }
    friend constexpr bool operator==(InterfaceOrientationMask, InterfaceOrientationMask) = default;

private:
    explicit constexpr InterfaceOrientationMask(std::uint32_t bits) : bits_(bits) {}
    std::uint32_t bits_;
};

// The status bar's ink: by default the one that reads on what the bar lies on, or light
// whatever lies under it.
enum class StatusBarStyle { Default, LightContent };

} // namespace platform::ui
