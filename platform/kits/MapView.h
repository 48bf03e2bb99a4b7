#pragma once

#include "platform/core/RunLoop.h"
#include "platform/kits/LocationManager.h"
#include "platform/kits/MapCamera.h"
#include "platform/ui/events/GestureRecognizer.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <vector>

namespace platform::kits {

class MapMarker;
class MapTileLayer;
class MapView;
class MapDeviceLocation;

// What a map tells its delegate, on the main run loop. A tap on a marker that the delegate
// answers with true is handled; otherwise the map centres on the marker.
class MapViewDelegate {
public:
    virtual bool didTapMarker(MapView&, MapMarker&) { return false; }
    // For every change of the camera: each step of an animation and of a drag, and each set.
    virtual void didChangeCameraPosition(MapView&, const CameraPosition&) {}
    // Once the camera has come to rest.
    virtual void idleAtCameraPosition(MapView&, const CameraPosition&) {}

protected:
    ~MapViewDelegate() = default;
};

// The inner part of the map's round control buttons: it covers the button and draws its glyph.
class MapRoundButtonInk : public ui::View {
public:
    using View::View;
    void draw(graphics::Canvas& canvas) const override;
};

// A round control button of the map (my location, compass): white with a grey glyph.
class MapRoundButton : public ui::Button {
public:
    static constexpr double side = 40;
    MapRoundButton();
    void layoutSubviews() override;

    const std::shared_ptr<MapRoundButtonInk> ink = std::make_shared<MapRoundButtonInk>();
};

// The map kit's view: its camera over a Web Mercator world, drawn as the raster tiles of the
// map type's tile service (TileServices) over a neutral ground with the grid of the world's
// tiles, which shows where there are no tiles; then the device's position when my-location is
// on, and the markers at their projected points. A drag pans, a pinch zooms about the fingers,
// a double tap zooms in, a tap on a marker goes to the delegate. The my-location button sits at
// the bottom right and moves the camera to the device, the compass at the top right while the
// map is turned, the tiles' credit in the bottom right corner.
// Main thread only. Made with std::make_shared.
class MapView : public ui::View {
public:
    static constexpr double animationDuration = 0.5;
    // The camera's zoom stays within these, as the kit's does.
    static constexpr float minimumZoom = 0;
    static constexpr float maximumZoom = 22;
    static constexpr double animationStep = 1.0 / 30;

    MapView();
    explicit MapView(const graphics::Rect& frame);

    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const CameraPosition& camera() const { return camera_; }
    // Moves at once: one change, then the camera is idle.
    void setCamera(const CameraPosition& camera);
    // Moves over animationDuration on the run loop's clock, with a change at every step.
    void animateToCameraPosition(const CameraPosition& camera);
    bool isAnimating() const { return static_cast<bool>(animationTimer_); }

    MapType mapType() const { return mapType_; }
    void setMapType(MapType type);

    // With my-location on, the map follows the device's position and draws it as a dot with
    // its accuracy circle.
    bool myLocationEnabled() const { return myLocationEnabled_; }
    void setMyLocationEnabled(bool enabled);
    // The device's position, while my-location is on and the app may know it.
    std::optional<Location> myLocation() const;
    bool compassButtonEnabled() const { return compassEnabled_; }
    void setCompassButtonEnabled(bool enabled);
    bool myLocationButtonEnabled() const { return myLocationButtonEnabled_; }
    void setMyLocationButtonEnabled(bool enabled);
    const std::shared_ptr<MapRoundButton>& myLocationButton() const { return myLocationButton_; }
    const std::shared_ptr<MapRoundButton>& compassButton() const { return compassButton_; }
    // Tiles are being read, fetched or decoded.
    bool isLoadingTiles() const;
    // The tile service's credit; hidden while no tiles are drawn or no credit is set.
    const std::shared_ptr<ui::Label>& attributionLabel() const { return attributionLabel_; }
    // The edges of the map that bars or banners lie over: the round buttons stay inside them.
    const graphics::EdgeInsets& padding() const { return padding_; }
    void setPadding(const graphics::EdgeInsets& padding);

    // In the order they were put on the map.
    const std::vector<std::shared_ptr<MapMarker>>& markers() const { return markers_; }
    MapProjection projection() const;
    // The topmost marker drawn under the point, if any.
    std::shared_ptr<MapMarker> markerAt(graphics::Point point) const;

    void draw(graphics::Canvas& canvas) const override;
    void layoutSubviews() override;

private:
    friend class MapMarker;
    void addMarker(const std::shared_ptr<MapMarker>& marker);
    void removeMarker(const MapMarker& marker);
    void attachGestures();
    void moveCamera(const CameraPosition& camera);
    void finishMove();
    void stopAnimation();
    void handleTap(graphics::Point point);
    void handleDoubleTap(graphics::Point point);
    void handleDrag(graphics::Point translation, bool ended);
    void handlePinch(double scale, graphics::Point centre, ui::GestureState state);
    void showMyLocation();
    // The camera at `zoom` that puts the coordinate at the point of the view.
    CameraPosition cameraKeeping(const Coordinate& coordinate, graphics::Point point, float zoom) const;
    void drawGround(graphics::Canvas& canvas) const;
    void drawMyLocation(graphics::Canvas& canvas) const;

    std::weak_ptr<MapViewDelegate> delegate_;
    CameraPosition camera_;
    MapType mapType_ = MapType::normal;
    bool myLocationEnabled_ = false;
    std::shared_ptr<MapTileLayer> tiles_;
    bool tilesNeedService_ = true;
    std::shared_ptr<MapDeviceLocation> deviceLocation_;
    std::shared_ptr<ui::Label> attributionLabel_ = std::make_shared<ui::Label>();
    bool compassEnabled_ = false;
    bool myLocationButtonEnabled_ = false;
    graphics::EdgeInsets padding_;
    std::shared_ptr<MapRoundButton> myLocationButton_ = std::make_shared<MapRoundButton>();
    std::shared_ptr<MapRoundButton> compassButton_ = std::make_shared<MapRoundButton>();
    std::vector<std::shared_ptr<MapMarker>> markers_;
    ScheduledTimer animationTimer_;
    bool gesturesAttached_ = false;
    std::shared_ptr<ui::GestureRecognizerDelegate> gesturesTogether_;
    std::optional<CameraPosition> dragStart_;
    struct PinchStart {
        CameraPosition camera;
        Coordinate anchor; // what lay under the fingers' centre
    };
    std::optional<PinchStart> pinchStart_;
};

} // namespace platform::kits
