/*
 * Turns gestures, timer steps and setter calls into moves of one camera, and draws a tiled world
 * through it. Camera moves go through moveCamera, which limits the zoom, asks for layout and tells
 * the delegate; finishMove then reports rest. Layout attaches the gestures, passes the map type
 * and camera to the tile layer and places the credit and the buttons. Drawing changes no state: it
 * paints ground, tiles, device position and markers in that order. Drags and pinches start from
 * the camera saved when they began, so pinchStart_ and dragStart_ decide which of the two gestures
 * moves the map.
 */
#include "platform/kits/MapView.h"

#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Path.h"
#include "platform/kits/MapMarker.h"
#include "platform/kits/MapTileLayer.h"
#include "platform/kits/TileServices.h"
#include "platform/kits/internal/MapDeviceLocation.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/events/PanGestureRecognizer.h"
#include "platform/ui/events/PinchGestureRecognizer.h"
#include "platform/ui/events/TapGestureRecognizer.h"
#include "platform/ui/views/DisplayChanges.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::kits {
namespace {

using graphics::Color;
using graphics::Point;
using graphics::Rect;

constexpr double buttonMargin = 12;
constexpr double attributionFontSize = 10;
// Added on both sides of the credit's text but only once to its height.
constexpr double attributionInset = 3;
// The Web Mercator world's circumference at the equator, in metres.
constexpr double equatorMetres = 40075016.686;
const Color locationBlue{0.10, 0.45, 0.91, 1};

// The map's gestures work together: a pinch and a drag of the same fingers, a tap and the
// double tap it may be the start of.
class MapGesturesTogether final : public ui::GestureRecognizerDelegate {
public:
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return true;
    }
};

struct Ground {
    Color land;
    Color grid;
};

// Neutral grounds that tell the map types apart; none draws nothing.
std::optional<Ground> groundFor(MapType type) {
    switch (type) {
    case MapType::none:
        return std::nullopt;
    case MapType::normal:
        return Ground{{0.93, 0.91, 0.86, 1}, {0.80, 0.78, 0.72, 1}};
    case MapType::satellite:
        return Ground{{0.16, 0.24, 0.20, 1}, {0.26, 0.34, 0.30, 1}};
    case MapType::terrain:
        return Ground{{0.82, 0.88, 0.76, 1}, {0.68, 0.76, 0.62, 1}};
    case MapType::hybrid:
        return Ground{{0.20, 0.28, 0.24, 1}, {0.85, 0.80, 0.45, 1}};
    }
    // Reached only by a value outside the enumerators; such a type gets no ground, like none.
    return std::nullopt;
}

double lerp(double from, double to, double progress) {
    return from + (to - from) * progress;
}

CameraPosition between(const CameraPosition& from, const CameraPosition& to, double progress) {
    // The remainder lies within -180 to 180, so the map turns the short way. From 350 to 10 the
    // difference is -340, which becomes 20, and the bearing runs from 350 up to 370 instead of
    // back through 180.
    const double turn = std::remainder(to.bearing - from.bearing, 360.0);
    return {{lerp(from.target.latitude, to.target.latitude, progress),
             lerp(from.target.longitude, to.target.longitude, progress)},
            static_cast<float>(lerp(from.zoom, to.zoom, progress)),
            from.bearing + turn * progress,
            lerp(from.viewingAngle, to.viewingAngle, progress)};
}

// The tip is the bottom middle of the pin. With a drawn size of 20 by 30 the head is a circle from
// 30 to 10 above the tip, and the triangle's base crosses its centre at 20 above, so the two
// shapes join. The darker dot has a third of the head's width and shares its centre.
void drawPin(graphics::Canvas& canvas, Point tip) {
    const auto size = MapMarker().drawnSize();
    const double radius = size.width / 2;
    graphics::Path pin;
    pin.moveTo(tip);
    pin.lineTo({tip.x - radius, tip.y - size.height + radius});
    pin.lineTo({tip.x + radius, tip.y - size.height + radius});
    pin.close();
    canvas.fill(pin, {0.86, 0.20, 0.18, 1});
    canvas.fill(graphics::Path::ellipse({tip.x - radius, tip.y - size.height, size.width, size.width}),
                {0.86, 0.20, 0.18, 1});
    canvas.fill(graphics::Path::ellipse({tip.x - radius / 3, tip.y - size.height + radius * 2 / 3,
                                         radius * 2 / 3, radius * 2 / 3}),
                {0.55, 0.08, 0.08, 1});
}

} // namespace

MapRoundButton::MapRoundButton() {
    setBackgroundColor(graphics::colors::white);
    setFrame({0, 0, side, side});
    layer().setCornerRadius(side / 2);
    // Touches pass through the ink, which covers the whole button, so that they reach the button
    // itself.
    ink->setUserInteractionEnabled(false);
}

void MapRoundButtonInk::draw(graphics::Canvas& canvas) const {
    View::draw(canvas);
    const auto size = bounds().size;
    canvas.fill(graphics::Path::ellipse({size.width / 3, size.height / 3, size.width / 3, size.height / 3}),
                graphics::colors::gray);
}

// The ink joins the button at the first layout; later passes find its superview set and only fit
// it to the bounds again.
void MapRoundButton::layoutSubviews() {
    Button::layoutSubviews();
    if (ink->superview() == nullptr) {
        addSubview(ink);
    }
    ink->setFrame(bounds());
}

MapView::MapView() : MapView(Rect{}) {}

MapView::MapView(const Rect& frame) : View(frame) {
    // Markers, the accuracy circle and grid lines can project beyond the bounds; clipping keeps
    // them off neighbouring views.
    setClipsToBounds(true);
    // The callback captures nothing, so it stays valid even if it runs after the view is gone.
    tiles_ = std::make_shared<MapTileLayer>([] { ui::noteDisplayChange(); });
    attributionLabel_->setFont(graphics::Font::systemFont(attributionFontSize));
    attributionLabel_->setTextColor({0.2, 0.2, 0.2, 1});
    attributionLabel_->setBackgroundColor(graphics::colors::white.withAlpha(0.7));
    attributionLabel_->setTextAlignment(ui::TextAlignment::center);
    attributionLabel_->setUserInteractionEnabled(false);
    myLocationButton_->setAccessibilityIdentifier("My Location");
    compassButton_->setAccessibilityIdentifier("Compass");
}

void MapView::setMapType(MapType type) {
    if (type != mapType_) {
        mapType_ = type;
        // The tile layer hears of the type at the next layout, so several changes before then cost
        // one switch. Setting the current type again does nothing.
        tilesNeedService_ = true;
        setNeedsLayout();
        ui::noteDisplayChange();
    }
}

void MapView::setMyLocationEnabled(bool enabled) {
    myLocationEnabled_ = enabled;
    if (!enabled) {
        // Dropping the object also clears the position, since myLocation has nothing left to ask.
        // Enabling twice keeps the object that is already running.
        deviceLocation_.reset();
    } else if (deviceLocation_ == nullptr) {
        deviceLocation_ = std::make_shared<MapDeviceLocation>([] { ui::noteDisplayChange(); });
        deviceLocation_->start();
    }
    ui::noteDisplayChange();
}

bool MapView::isLoadingTiles() const {
    return tiles_->requestsUnderWay() > 0;
}

std::optional<Location> MapView::myLocation() const {
    return deviceLocation_ ? deviceLocation_->position() : std::nullopt;
}

void MapView::setCompassButtonEnabled(bool enabled) {
    compassEnabled_ = enabled;
    setNeedsLayout();
}

void MapView::setMyLocationButtonEnabled(bool enabled) {
    myLocationButtonEnabled_ = enabled;
    setNeedsLayout();
}

// Built anew from the camera and bounds at each call, so a projection kept across a moveCamera or
// a resize describes the old view.
MapProjection MapView::projection() const {
    return {camera_, bounds().size};
}

void MapView::setCamera(const CameraPosition& camera) {
    // A timer left running would overwrite the new camera at its next step.
    stopAnimation();
    moveCamera(camera);
    finishMove();
}

// Progress comes from the clock and not from a count of steps, so late steps jump ahead and the
// duration holds: 0.25 seconds after the start, progress is 0.5 however many steps ran. Starting
// again replaces the running animation and sets out from wherever the camera is.
void MapView::animateToCameraPosition(const CameraPosition& camera) {
    stopAnimation();
    const CameraPosition from = camera_;
    const double start = RunLoop::main().now();
    // The view owns the timer, so a strong reference in its callback would keep the view alive for
    // as long as the timer runs.
    auto weak = platform::weakFrom(*this);
    animationTimer_ = RunLoop::main().scheduleTimer(animationStep, true, [weak, from, camera, start](Timer&) {
        const auto map = weak.lock();
        if (map == nullptr) {
            return;
        }
        const double progress = std::min(1.0, (RunLoop::main().now() - start) / animationDuration);
        // The last step takes the requested camera itself, so neither rounding nor the unwrapped
        // bearing of between remains at the end.
        map->moveCamera(progress < 1 ? between(from, camera, progress) : camera);
        if (progress >= 1) {
            // The timer goes before the delegate is told, so isAnimating is false in
            // idleAtCameraPosition and an animation the delegate starts there is not cancelled.
            map->stopAnimation();
            map->finishMove();
        }
    });
}

// Leaves the camera where the last step put it and reports no rest; the move that interrupts the
// animation does that when it ends.
void MapView::stopAnimation() {
    animationTimer_.reset();
}

void MapView::moveCamera(const CameraPosition& camera) {
    camera_ = camera;
    // NaN needs its own test because clamp would pass it through. A zoom of 25 becomes 22 and -1
    // becomes 0; the delegate receives the limited camera, not the one asked for.
    camera_.zoom = std::isnan(camera.zoom) ? minimumZoom : std::clamp(camera.zoom, minimumZoom, maximumZoom);
    setNeedsLayout();
    if (const auto listener = delegate()) {
        listener->didChangeCameraPosition(*this, camera_);
    }
}

void MapView::finishMove() {
    if (const auto listener = delegate()) {
        listener->idleAtCameraPosition(*this, camera_);
    }
}

void MapView::addMarker(const std::shared_ptr<MapMarker>& marker) {
    markers_.push_back(marker);
}

void MapView::removeMarker(const MapMarker& marker) {
    // Compares addresses, not contents, and takes out every entry that holds this marker.
    std::erase_if(markers_, [&marker](const auto& held) { return held.get() == &marker; });
}

std::shared_ptr<MapMarker> MapView::markerAt(Point point) const {
    const auto onView = projection();
    // Runs backwards because draw paints in list order, which puts the last marker on top. The hit
    // area stands on the tip: for a tip at (100, 200) and a size of 20 by 30 it covers x from 90
    // to 110 and y from 170 to 200.
    for (auto marker = markers_.rbegin(); marker != markers_.rend(); ++marker) {
        const auto tip = onView.pointForCoordinate((*marker)->position);
        const auto size = (*marker)->drawnSize();
        if (Rect{tip.x - size.width / 2, tip.y - size.height, size.width, size.height}.contains(point)) {
            return *marker;
        }
    }
    return nullptr;
}

// Called from layout and not from the constructor, because a weak reference to the view can be had
// only once a shared_ptr owns it. The flag keeps later layouts from adding the recognizers again.
void MapView::attachGestures() {
    if (gesturesAttached_) {
        return;
    }
    gesturesAttached_ = true;
    gesturesTogether_ = std::make_shared<MapGesturesTogether>();
    const auto weak = platform::weakFrom(*this);
    const auto add = [this](std::shared_ptr<ui::GestureRecognizer> gesture) {
        // One delegate, held by the view, answers for all four recognizers.
        gesture->setDelegate(gesturesTogether_);
        addGestureRecognizer(gesture);
        return gesture;
    };
    add(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& tap) {
        if (const auto map = weak.lock(); map && tap.state() == ui::GestureState::Recognized) {
            map->handleTap(tap.locationIn(map.get()));
        }
    }));
    auto doubleTap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& tap) {
        if (const auto map = weak.lock(); map && tap.state() == ui::GestureState::Recognized) {
            map->handleDoubleTap(tap.locationIn(map.get()));
        }
    });
    doubleTap->setNumberOfTapsRequired(2);
    add(doubleTap);
    add(std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& gesture) {
        const auto map = weak.lock();
        auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&gesture);
        if (map == nullptr || pan == nullptr) {
            return;
        }
        const auto state = pan->state();
        const bool ended = state == ui::GestureState::Ended || state == ui::GestureState::Cancelled;
        if (map->pinchStart_) {
            // The pinch moves the camera; a drag that goes on afterwards starts from there.
            pan->setTranslation({0, 0}, map.get());
            map->dragStart_.reset();
            return;
        }
        // A cancelled drag ends like a finished one: the camera stays where it was dragged and the
        // delegate hears that it rests.
        if (state == ui::GestureState::Began || state == ui::GestureState::Changed || ended) {
            map->handleDrag(pan->translationIn(map.get()), ended);
        }
    }));
    add(std::make_shared<ui::PinchGestureRecognizer>([weak](ui::GestureRecognizer& gesture) {
        const auto map = weak.lock();
        auto* pinch = dynamic_cast<ui::PinchGestureRecognizer*>(&gesture);
        if (map != nullptr && pinch != nullptr) {
            map->handlePinch(pinch->scale(), pinch->locationIn(map.get()), pinch->state());
        }
    }));
    myLocationButton_->addAction(ui::controlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto map = weak.lock()) {
            map->showMyLocation();
        }
    });
}

CameraPosition MapView::cameraKeeping(const Coordinate& coordinate, Point point, float zoom) const {
    // Centred on the coordinate, the point opposite `point` about the centre is where the
    // centre must go for the coordinate to lie under `point`.
    const auto size = bounds().size;
    // In a flat 400 by 600 view with the point at (100, 150), the coordinate first lies at the
    // centre (200, 300). The ground at (300, 450) becomes the new centre, which shifts everything
    // by (-100, -150) and brings the coordinate to (100, 150).
    const MapProjection around({coordinate, zoom, camera_.bearing, camera_.viewingAngle}, size);
    return {around.coordinateForPoint({size.width - point.x, size.height - point.y}), zoom, camera_.bearing,
            camera_.viewingAngle};
}

void MapView::handleDoubleTap(Point point) {
    // Limited here and not just in moveCamera, since cameraKeeping must work out the centre for
    // the zoom that will really be used. At 21.5 the step goes to 22.
    const float zoom = std::min(maximumZoom, camera_.zoom + 1);
    animateToCameraPosition(cameraKeeping(projection().coordinateForPoint(point), point, zoom));
}

// The scale counts from the start of the pinch, so each step is worked out from the saved camera's
// zoom and the saved ground coordinate. That coordinate stays under the fingers' centre even as
// the centre moves, so a pinch also pans.
void MapView::handlePinch(double scale, Point centre, ui::GestureState state) {
    switch (state) {
    case ui::GestureState::Began:
        stopAnimation();
        dragStart_.reset();
        pinchStart_ = PinchStart{camera_, projection().coordinateForPoint(centre)};
        [[fallthrough]];
    case ui::GestureState::Changed: {
        // Skips changes without a beginning, and scales with no usable logarithm; the negated test
        // catches NaN as well as zero and below.
        if (!pinchStart_ || !(scale > 0)) {
            return;
        }
        // One zoom level doubles the size of the world, hence the logarithm to base 2: from zoom
        // 10, a scale of 4 gives 12 and a scale of 0.5 gives 9.
        const double zoom = std::clamp(static_cast<double>(pinchStart_->camera.zoom) + std::log2(scale),
                                       static_cast<double>(minimumZoom), static_cast<double>(maximumZoom));
        moveCamera(cameraKeeping(pinchStart_->anchor, centre, static_cast<float>(zoom)));
        return;
    }
    case ui::GestureState::Ended:
    case ui::GestureState::Cancelled:
        if (pinchStart_) {
            pinchStart_.reset();
            finishMove();
        }
        return;
    default:
        return;
    }
}

void MapView::showMyLocation() {
    // Without a known position the button does nothing; otherwise only the target changes, and
    // zoom, bearing and viewing angle stay.
    if (const auto device = myLocation()) {
        animateToCameraPosition(
            {{device->latitude, device->longitude}, camera_.zoom, camera_.bearing, camera_.viewingAngle});
    }
}

void MapView::handleTap(Point point) {
    // This shared_ptr keeps the marker alive through the delegate call, even if the delegate takes
    // it off the map.
    const auto marker = markerAt(point);
    if (marker == nullptr) {
        return;
    }
    const auto listener = delegate();
    if (listener == nullptr || !listener->didTapMarker(*this, *marker)) {
        animateToCameraPosition({marker->position, camera_.zoom, camera_.bearing, camera_.viewingAngle});
    }
}

// The translation is the whole way since the drag began, so each step starts from the saved camera
// and rounding does not add up. In a 400 by 600 view a move of (30, -20) makes the ground at (170,
// 320) the new centre. The first call saves that camera, and the ending call still applies its
// translation before letting go of it.
void MapView::handleDrag(Point translation, bool ended) {
    if (!dragStart_) {
        stopAnimation();
        dragStart_ = camera_;
    }
    // The ground follows the finger: the new centre is what lay opposite the finger's move.
    const MapProjection fromStart(*dragStart_, bounds().size);
    const Point centre{bounds().size.width / 2 - translation.x, bounds().size.height / 2 - translation.y};
    auto moved = *dragStart_;
    moved.target = fromStart.coordinateForPoint(centre);
    moveCamera(moved);
    if (ended) {
        dragStart_.reset();
        finishMove();
    }
}

void MapView::setPadding(const graphics::EdgeInsets& padding) {
    if (padding != padding_) {
        padding_ = padding;
        setNeedsLayout();
    }
}

void MapView::layoutSubviews() {
    View::layoutSubviews();
    attachGestures();
    const auto size = bounds().size;
    // The type must reach the tile layer before update and hasService below, or this pass would
    // work with the previous type's service.
    if (tilesNeedService_) {
        tilesNeedService_ = false;
        tiles_->setMapType(mapType_);
    }
    tiles_->update(camera_, size, ui::Screen::main().scale());
    // The credit takes the bottom right corner; the round buttons stand above it.
    double creditHeight = 0;
    const std::string credit = tiles_->hasService() ? TileServices::attribution() : std::string();
    if (credit.empty()) {
        attributionLabel_->removeFromSuperview();
    } else {
        if (attributionLabel_->superview().get() != this) {
            addSubview(attributionLabel_);
        }
        attributionLabel_->setText(credit);
        const auto fits = attributionLabel_->sizeThatFits(size);
        // Text 120 wide gets a label of 126, but never one wider than the view.
        const double width = std::min(fits.width + 2 * attributionInset, size.width);
        creditHeight = fits.height + attributionInset;
        attributionLabel_->setFrame({size.width - padding_.right - width,
                                     size.height - padding_.bottom - creditHeight, width, creditHeight});
    }
    // Adds a button only if it is not already in this view, so repeated layouts just move it.
    const auto place = [this](const std::shared_ptr<MapRoundButton>& button, bool shown, Point origin) {
        if (!shown) {
            button->removeFromSuperview();
            return;
        }
        if (button->superview().get() != this) {
            addSubview(button);
        }
        button->setFrame({origin, {MapRoundButton::side, MapRoundButton::side}});
    };
    // In a view 400 wide without padding, the buttons start at 400 - 40 - 12 = 348. At a height of
    // 600 and a credit of 15, the my-location button's top is at 600 - 15 - 40 - 12 = 533.
    const double right = size.width - padding_.right - MapRoundButton::side - buttonMargin;
    place(myLocationButton_, myLocationButtonEnabled_,
          {right, size.height - padding_.bottom - creditHeight - MapRoundButton::side - buttonMargin});
    // Whole turns count as north, so a bearing of 360 hides the compass as 0 does. Each camera
    // move asks for layout, which keeps this up to date while the map turns.
    place(compassButton_, compassEnabled_ && std::remainder(camera_.bearing, 360.0) != 0,
          {right, padding_.top + buttonMargin});
}

void MapView::drawGround(graphics::Canvas& canvas) const {
    const auto ground = groundFor(mapType_);
    if (!ground) {
        return;
    }
    const auto size = bounds().size;
    const auto onView = projection();
    canvas.fillRect({{0, 0}, size}, ground->land);
    // The edges of the world's tiles at the nearest whole zoom, across what the view shows.
    const double tiles = std::exp2(std::max(0.0, std::round(static_cast<double>(camera_.zoom))));
    // The bounds start inside out so that the corners can pull them apart. All four corners count,
    // because on a turned map any of them may be the outermost.
    double left = 1, right = 0, top = 1, bottom = 0;
    for (const Point corner :
         {Point{0, 0}, Point{size.width, 0}, Point{0, size.height}, Point{size.width, size.height}}) {
        const auto world = MapProjection::worldPosition(onView.coordinateForPoint(corner));
        left = std::min(left, world.x);
        right = std::max(right, world.x);
        top = std::min(top, world.y);
        bottom = std::max(bottom, world.y);
    }
    const auto line = [&](Point from, Point to) {
        graphics::Path path;
        path.moveTo(onView.pointForWorldPosition(from));
        path.lineTo(onView.pointForWorldPosition(to));
        canvas.stroke(path, ground->grid);
    };
    const auto edges = [tiles](double from, double to) {
        std::vector<double> found;
        // Rounds outwards to cover partly visible tiles: with 8 tiles, 0.30 to 0.55 spans 2.4 to
        // 4.4 and yields the edges 2/8 to 5/8. The limit of 512 bounds the work for each
        // direction.
        for (double edge = std::floor(from * tiles); edge <= std::ceil(to * tiles) && found.size() < 512;
             ++edge) {
            found.push_back(edge / tiles);
        }
        return found;
    };
    for (const double x : edges(left, right)) {
        line({x, top}, {x, bottom});
    }
    for (const double y : edges(top, bottom)) {
        line({left, y}, {right, y});
    }
}

void MapView::drawMyLocation(graphics::Canvas& canvas) const {
    const auto device = myLocation();
    if (!device) {
        return;
    }
    const Coordinate where{device->latitude, device->longitude};
    const Point centre = projection().pointForCoordinate(where);
    // Web Mercator stretches the ground by one over the cosine of the latitude, so at 60 degrees a
    // point covers half the metres it covers at the equator.
    const double metresPerPoint =
        equatorMetres *
        std::cos(std::clamp(where.latitude, -MapProjection::maximumLatitude, MapProjection::maximumLatitude) *
                 std::numbers::pi / 180) /
        projection().scale();
    // An accuracy of zero or less draws the dot alone. Otherwise 50 metres at 2 metres per point
    // make a radius of 25.
    if (device->horizontalAccuracy > 0 && metresPerPoint > 0) {
        const double radius = device->horizontalAccuracy / metresPerPoint;
        const auto circle =
            graphics::Path::ellipse({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
        canvas.fill(circle, locationBlue.withAlpha(0.15));
        canvas.stroke(circle, locationBlue.withAlpha(0.4));
    }
    // The blue dot over the larger white one leaves a white rim 2 points wide.
    constexpr double ring = 8;
    constexpr double dot = 6;
    canvas.fill(graphics::Path::ellipse({centre.x - ring, centre.y - ring, 2 * ring, 2 * ring}),
                graphics::colors::white);
    canvas.fill(graphics::Path::ellipse({centre.x - dot, centre.y - dot, 2 * dot, 2 * dot}), locationBlue);
}

void MapView::draw(graphics::Canvas& canvas) const {
    View::draw(canvas);
    drawGround(canvas);
    if (mapType_ != MapType::none) {
        tiles_->draw(canvas, camera_, bounds().size);
    }
    drawMyLocation(canvas);
    const auto onView = projection();
    for (const auto& marker : markers_) {
        const auto tip = onView.pointForCoordinate(marker->position);
        // An icon stands with the middle of its bottom edge on the coordinate, as the pin does
        // with its tip.
        if (marker->icon) {
            const auto iconSize = marker->icon->size();
            canvas.drawImage(*marker->icon, {tip.x - iconSize.width / 2, tip.y - iconSize.height,
                                             iconSize.width, iconSize.height});
        } else {
            drawPin(canvas, tip);
        }
    }
}

} // namespace platform::kits
