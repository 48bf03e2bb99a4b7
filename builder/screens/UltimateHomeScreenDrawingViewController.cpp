/*
 * Runs drawing mode from the moment its buttons slide in until the exit button is tapped. Pan and
 * tap recognisers on the sheet turn touches into draw commands; each is drawn at once, and
 * finished work is also kept in the queue. A stroke's running state (last point, segment, velocity
 * and width) lives from one pan event to the next and is cleared when the stroke ends. The colour
 * selector reports back through the delegate call, which changes the colour for later commands.
 */
#include "builder/screens/UltimateHomeScreenDrawingViewController.h"

#include "foundation/AssetImage.h"
#include "foundation/ColorSelectorLayout.h"
#include "foundation/ImageExtensions.h"
#include "foundation/UI.h"
#include "platform/core/FatalError.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/events/PanGestureRecognizer.h"
#include "platform/ui/events/TapGestureRecognizer.h"

namespace harrowmere {

using platform::graphics::Point;
using platform::ui::GestureState;

namespace {

constexpr double buttonsAnimation = 0.2;
constexpr double exitInset = 15;

void moveOrigin(platform::ui::View& view, double dx, double dy) {
    auto frame = view.frame();
    frame.origin = {frame.origin.x + dx, frame.origin.y + dy};
    view.setFrame(frame);
}

} // namespace

std::shared_ptr<UltimateHomeScreenDrawingViewController>
UltimateHomeScreenDrawingViewController::make(const std::shared_ptr<UltimateHomeScreenDrawingView>& canvas,
                                              const std::shared_ptr<platform::ui::ViewController>& parent) {
    // The buttons are added to the superview as siblings of the sheet, so they stay out of its
    // picture and keep working when the sheet's own touches are switched off.
    const auto superview = canvas->superview();
    if (superview == nullptr) {
        platform::fatalError("A drawing panel was made for a sheet that lies in no view.");
    }
    auto controller = std::make_shared<UltimateHomeScreenDrawingViewController>(canvas, parent);
    // Waits until the shared pointer exists: it calls shared_from_this, which would throw inside
    // the constructor.
    controller->attachGestureRecognizers(*canvas);

    const auto frame = canvas->frame();
    for (const auto& button : {std::static_pointer_cast<platform::ui::View>(controller->colorButton_),
                               std::static_pointer_cast<platform::ui::View>(controller->exitButton_)}) {
        button->layer().setBorderWidth(4);
        button->layer().setBorderColor(platform::graphics::colors::white);
        UI::addShadow(*button);
        // Both start with their top-left corner at the sheet's width and height, and
        // showColorButton slides them in. For a 320 by 480 sheet at its superview's origin, they
        // start at (320, 480); the colour button ends at (260, 420) and the exit button at (200,
        // 420), leaving gaps of 10 points.
        button->setFrame({frame.width(), frame.height(), buttonSide, buttonSide});
        superview->addSubview(button);
    }
    controller->exitButton_->setBackgroundColor(platform::graphics::colors::black);
    controller->exitButton_->setUserInteractionEnabled(true);
    if (const auto exit = assetImage("exit")) {
        if (const auto white = colored(*exit, platform::graphics::colors::white)) {
            controller->exitButton_->setImage(
                withInsets(*white, {exitInset, exitInset, exitInset, exitInset}));
        }
    }
    // The controller owns the buttons, and they own their recognisers; a strong pointer in these
    // handlers would close a cycle and keep all of them alive.
    const auto weak = std::weak_ptr(controller);
    controller->exitButton_->addGestureRecognizer(
        std::make_shared<platform::ui::TapGestureRecognizer>([weak](platform::ui::GestureRecognizer&) {
            if (const auto self = weak.lock()) {
                self->dismissColorButton();
            }
        }));
    controller->colorButton_->setBackgroundColor(controller->color);
    controller->colorButton_->addGestureRecognizer(
        std::make_shared<platform::ui::TapGestureRecognizer>([weak](platform::ui::GestureRecognizer&) {
            if (const auto self = weak.lock()) {
                self->colorButtonTapped();
            }
        }));
    controller->showColorButton();
    return controller;
}

// The parameter is moved into canvas_, so drawingView_ is made from the member instead. That works
// because canvas_ is declared first and members are initialised in declaration order.
UltimateHomeScreenDrawingViewController::UltimateHomeScreenDrawingViewController(
    std::shared_ptr<UltimateHomeScreenDrawingView> canvas, std::weak_ptr<platform::ui::ViewController> parent)
    : canvas_(std::move(canvas)), parentViewController_(std::move(parent)), drawingView_(canvas_) {}

void UltimateHomeScreenDrawingViewController::attachGestureRecognizers(platform::ui::View& view) {
    const auto self = shared_from_this();
    auto pan = std::make_shared<platform::ui::PanGestureRecognizer>();
    pan->addTarget(self, &UltimateHomeScreenDrawingViewController::handlePan);
    view.addGestureRecognizer(pan);
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>();
    tap->addTarget(self, &UltimateHomeScreenDrawingViewController::handleTap);
    view.addGestureRecognizer(tap);
}

void UltimateHomeScreenDrawingViewController::showColorButton() {
    isPresented = true;
    if (const auto view = drawingView_.lock()) {
        view->setUserInteractionEnabled(true);
    }
    platform::ui::animate(buttonsAnimation, [this] {
        moveOrigin(*colorButton_, -60, -60);
        moveOrigin(*exitButton_, -120, -60);
    });
}

void UltimateHomeScreenDrawingViewController::dismissColorButton() {
    isPresented = false;
    if (const auto view = drawingView_.lock()) {
        view->setUserInteractionEnabled(false);
        // Loops over a copy, because removing a recogniser changes the view's own list. Every
        // recogniser on the sheet goes, not just the two added here.
        for (const auto& recognizer : std::vector(view->gestureRecognizers())) {
            view->removeGestureRecognizer(*recognizer);
        }
    }
    // The moves are the exact reverse of those in showColorButton, so the two sets of offsets must
    // change together. The completion handler holds the buttons themselves and does not need the
    // controller to be alive by then.
    platform::ui::animate(
        buttonsAnimation,
        [this] {
            moveOrigin(*colorButton_, 60, 60);
            moveOrigin(*exitButton_, 120, 60);
        },
        // Both buttons leave with drawing mode; an exit button left behind would end nothing.
        [colorButton = colorButton_, exitButton = exitButton_](bool) {
            colorButton->removeFromSuperview();
            exitButton->removeFromSuperview();
        });
}

void UltimateHomeScreenDrawingViewController::colorButtonTapped() {
    auto selector = std::dynamic_pointer_cast<VelkColorSelector>(
        platform::ui::LayoutRegistry::shared().instantiateViewController(imageEditorStoryboard,
                                                                         colorSelectorScene));
    // A missing scene and one of another class both end here, since the cast gives null for
    // either.
    if (selector == nullptr) {
        platform::fatalError(
            "The colour selector of the \"ImageEditor\" layout is of another kind: IB was modified");
    }
    auto navigation = std::make_shared<platform::ui::NavigationController>();
    navigation->setViewControllers({selector}, false);
    selector->delegate = shared_from_this();
    selector->setCurrentColor(color);
    // The indicator is touched only once the selector's view is loaded; before that, the selector
    // has just the current colour set above to go by.
    if (selector->isViewLoaded() && selector->colorIndicator()) {
        selector->colorIndicator()->setBackgroundColor(color);
    }
    if (const auto parent = parentViewController_.lock()) {
        parent->present(navigation, true);
    }
}

void UltimateHomeScreenDrawingViewController::willDismissWithColor(
    std::optional<platform::graphics::Color> chosen) {
    // No colour means nothing was chosen, so the present one stays.
    if (!chosen) {
        return;
    }
    color = *chosen;
    colorButton_->setBackgroundColor(color);
}

// Each call makes the sheet repaint its whole picture with one more command on top, so the cost of
// a segment grows with the sheet's area and not with the length of the queue.
void UltimateHomeScreenDrawingViewController::draw(std::shared_ptr<const VelkDrawCommand> command) {
    canvas_->execute({std::move(command)});
}

void UltimateHomeScreenDrawingViewController::handleTap(platform::ui::TapGestureRecognizer& recognizer) {
    if (recognizer.state() != GestureState::Ended) {
        return;
    }
    const auto view = recognizer.view();
    auto dot =
        std::make_shared<const VelkCircleDrawCommand>(recognizer.locationIn(view.get()), width / 2, color);
    // Drawing takes a copy of the pointer and must come before the move below, which leaves it
    // null.
    draw(dot);
    commandQueue.push_back(std::move(dot));
}

void UltimateHomeScreenDrawingViewController::handlePan(platform::ui::PanGestureRecognizer& recognizer) {
    const auto view = recognizer.view();
    const Point location = recognizer.locationIn(view.get());
    switch (recognizer.state()) {
    case GestureState::Began:
        lastPoint_ = location;
        lineStrokeCommand_ = std::make_shared<VelkComposedCommand>();
        break;
    case GestureState::Changed:
        addLineSegment(location, recognizer.velocityIn(view.get()));
        break;
    // A failed or cancelled pan is committed like a finished one: its segments are already on the
    // sheet, and the queue has to match what was drawn.
    case GestureState::Ended:
    case GestureState::Failed:
    case GestureState::Cancelled:
        commitLineStroke();
        break;
    default:
        break;
    }
}

// Joins the last point to the new one. After a start at (10, 10), a move to (14, 12) gives the
// segment (10, 10) to (14, 12) with no predecessor and the base width as previous width; a move to
// (20, 15) then starts at (14, 12) and is given the first segment and its width.
void UltimateHomeScreenDrawingViewController::addLineSegment(Point point, Point velocity) {
    const double newWidth = modulatedStrokeWidth(width, velocity, lastVelocity_, lastWidth_.value_or(width));
    const VelkSegment segment{lastPoint_, point, newWidth};
    auto command = std::make_shared<const VelkLineDrawCommand>(segment, lastSegment_, newWidth, color);
    draw(command);
    if (lineStrokeCommand_) {
        lineStrokeCommand_->commands.push_back(std::move(command));
    }
    lastPoint_ = point;
    lastSegment_ = segment;
    lastVelocity_ = velocity;
    lastWidth_ = newWidth;
}

// Without a stroke under way nothing is queued. The state is cleared in either case, so the next
// stroke starts with no earlier segment to join and at the set width.
void UltimateHomeScreenDrawingViewController::commitLineStroke() {
    if (lineStrokeCommand_) {
        commandQueue.push_back(std::move(lineStrokeCommand_));
    }
    lastPoint_ = {};
    lastSegment_.reset();
    lastVelocity_ = {};
    lastWidth_.reset();
    lineStrokeCommand_.reset();
}

} // namespace harrowmere
