/*
 * Builds the pixel editor's view tree in code and registers the editor with the layout registry.
 * The image at the file manager's current path is fitted into the zooming scroll view, and the
 * grid and the canvas take over its frame so that all three line up. Below it stands a row of six
 * tools. The tools go into their containers before their actions are wired, because a toggling
 * button registers its own flip when it gets a superview, and that flip has to come before the
 * editor's handler. The editor's fields own the views, while the actions hold the editor weakly.
 */
#include "addons/ImageEditorScene.h"

#include "addons/AddOnImages.h"
#include "addons/ImageEditor.h"
#include "addons/VelkFileManager.h"
#include "foundation/ColorSelectorLayout.h"
#include "foundation/UI.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/ReadableColor.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationItem.h"
#include "platform/ui/views/TabBar.h"

#include <algorithm>

namespace harrowmere {
namespace {

using Frame = platform::graphics::Rect;

constexpr double toolBarHeight = 110;
constexpr double toolSide = 44;
constexpr double margin = 10;

// The picture fitted into the scroll view, keeping its proportions.
Frame fittedImageFrame(const std::optional<platform::graphics::Image>& image, platform::graphics::Size area) {
    const double width = area.width - 2 * margin;
    const double height = area.height - 2 * margin;
    // Without an image, or with one that has an empty side, a square as wide as the area allows
    // stands in; this also keeps the divisions below away from zero.
    if (!image || image->size().width <= 0 || image->size().height <= 0) {
        return {{margin, margin}, {width, width}};
    }
    // The tighter side decides. An image of 16 by 32 in an area of 320 by 400 has 300 by 380 to
    // fill, so the scale is min(18.75, 11.875) = 11.875 and the frame is 190 by 380 at (65, 10).
    const double scale = std::min(width / image->size().width, height / image->size().height);
    const platform::graphics::Size fitted{image->size().width * scale, image->size().height * scale};
    return {{(area.width - fitted.width) / 2, (area.height - fitted.height) / 2}, fitted};
}

std::shared_ptr<ShadowedButton> toolButton(const std::string& title) {
    auto button = std::make_shared<ShadowedButton>();
    button->setTitle(title, platform::ui::controlState::Normal);
    button->setTitleColor(platform::graphics::colors::white, platform::ui::controlState::Normal);
    button->setBackgroundColor(platform::graphics::colors::black);
    return button;
}

// A tool with its caption under it, in a container that can be hidden as one.
std::shared_ptr<platform::ui::View> toolContainer(const std::shared_ptr<platform::ui::View>& tool,
                                                  const std::shared_ptr<platform::ui::Label>& caption,
                                                  double x, double y) {
    // The container is 60 wide and 68 high: the tool sits centred with 8 on either side, and the
    // caption runs from 46 to 66 below it.
    auto container = std::make_shared<platform::ui::View>(Frame{{x, y}, {toolSide + 16, toolSide + 24}});
    tool->setFrame({{8, 0}, {toolSide, toolSide}});
    container->addSubview(tool);
    if (caption != nullptr) {
        caption->setFrame({{0, toolSide + 2}, {toolSide + 16, 20}});
        caption->setTextAlignment(platform::ui::TextAlignment::center);
        caption->setFont(platform::graphics::Font::systemFont(11));
        caption->setAdjustsFontSizeToFitWidth(true);
        caption->setMinimumScaleFactor(0.5);
        container->addSubview(caption);
    }
    return container;
}

// The tab bar lies over the bottom of the screen the editor is pushed on; the tools stay above it.
double heightUnderTabBar(const ImageEditor& editor) {
    const auto tabs = editor.tabBarController();
    return tabs ? tabs->tabBar()->frame().size.height : 0;
}

// Connects a tap to a method of the editor. The editor owns the control and the control keeps the
// action, so a strong capture would be a cycle that keeps both alive; with the weak one, a tap
// after the editor is gone does nothing.
template <class Method>
void wire(platform::ui::Control& control, const std::weak_ptr<ImageEditor>& editor, Method method) {
    control.addAction(platform::ui::controlEvent::TouchUpInside, [editor, method](platform::ui::Control&) {
        if (const auto target = editor.lock()) {
            ((*target).*method)();
        }
    });
}

} // namespace

// Needs an editor already owned by a shared_ptr, and the file manager's current path on the image
// to edit, since the picture is read from there at once.
void loadImageEditorScene(ImageEditor& editor) {
    const auto bounds = platform::ui::Screen::main().bounds();
    auto scene = std::make_shared<platform::ui::View>(bounds);
    constexpr auto sceneBackground = platform::graphics::Color::fromWhite(0.15);
    scene->setBackgroundColor(sceneBackground);
    const std::shared_ptr<ImageEditor> self = platform::sharedFrom(editor);
    const auto& files = VelkFileManager::shared();

    // On a screen of 320 by 568 with a tab bar 49 high, the scroll view gets 568 - 110 - 64 - 49 =
    // 345 in height.
    const platform::graphics::Size scrollSize{bounds.size.width, bounds.size.height - toolBarHeight - 64 -
                                                                     heightUnderTabBar(editor)};
    editor.containingScrollView = std::make_shared<CustomScroll>(Frame{{0, 0}, scrollSize});
    editor.containingScrollView->setDelegate(self);
    editor.containingScrollView->vc = self;
    editor.containingScrollView->setMinimumZoomScale(1);
    editor.containingScrollView->setMaximumZoomScale(10);
    scene->addSubview(editor.containingScrollView);

    editor.imageView = std::make_shared<platform::ui::ImageView>();
    editor.imageView->setImage(imageAtPath(pathOf(files.currentDir())));
    // Comes after setImage, as the fit is worked out from the image's size. The grid and the
    // canvas below copy this frame.
    editor.imageView->setFrame(fittedImageFrame(editor.imageView->image(), scrollSize));
    editor.gridLayer = std::make_shared<IgnoreTouchesView>(editor.imageView->frame());
    editor.drawingView = std::make_shared<DrawingView>(editor.imageView->frame());
    // The delegate is a weak pointer; the drawingView field is what keeps the canvas alive.
    editor.imageEditorDelegate = editor.drawingView;
    // Later subviews lie on top: the grid covers the image, and the canvas covers both.
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             editor.imageView, editor.gridLayer, editor.drawingView}) {
        editor.containingScrollView->addSubview(view);
    }

    editor.showGridButton = toolButton("Grid");
    editor.snapToGrid = toolButton("Snap");
    editor.brush = toolButton("Brush");
    editor.eraser = toolButton("Eraser");
    editor.undoButton = std::make_shared<platform::ui::Button>();
    editor.undoButton->setTitle("Undo", platform::ui::controlState::Normal);
    editor.undoButton->setBackgroundColor(files.assetColor.value_or(platform::graphics::colors::darkGray));
    addDropShadow(*editor.undoButton);
    editor.colorSelectorButton = std::make_shared<platform::ui::Button>();
    // The swatch starts with the colour that the canvas already paints with.
    editor.colorSelectorButton->setBackgroundColor(editor.drawingView->currentColor);
    editor.showGridButtonLabel = std::make_shared<platform::ui::Label>();
    editor.showGridButtonLabel->setText("Show Grid");
    editor.snapBrushToGridLabel = std::make_shared<platform::ui::Label>();
    editor.snapBrushToGridLabel->setText("Snap to Grid");
    // The captions lie on the scene's dark ground: a dark configured text colour would vanish.
    for (const auto& label : {editor.showGridButtonLabel, editor.snapBrushToGridLabel}) {
        label->setTextColor(platform::graphics::readableOn(
            sceneBackground, files.textColor.value_or(platform::graphics::colors::white)));
    }

    const double top = scrollSize.height + 8;
    // Six equal columns, each container centred in its own. At a width of 390 the step is 65 and
    // the inset (65 - 60) / 2 = 2.5, so the containers start at 2.5, 67.5 and so on up to 327.5.
    const double step = bounds.size.width / 6;
    const std::vector<std::pair<std::shared_ptr<platform::ui::View>, std::shared_ptr<platform::ui::Label>>>
        tools{{editor.showGridButton, editor.showGridButtonLabel},
              {editor.snapToGrid, editor.snapBrushToGridLabel},
              {editor.brush, nullptr},
              {editor.eraser, nullptr},
              {editor.undoButton, nullptr},
              {editor.colorSelectorButton, nullptr}};
    for (std::size_t i = 0; i < tools.size(); ++i) {
        scene->addSubview(toolContainer(tools[i].first, tools[i].second,
                                        step * static_cast<double>(i) + (step - toolSide - 16) / 2, top));
    }
    // Called directly, this flips only the flag and the colours, so grid and snapping show as on
    // without running the editor's tap handlers. Brush and eraser are left off here.
    editor.showGridButton->toggleEnabled();
    editor.snapToGrid->toggleEnabled();

    const std::weak_ptr<ImageEditor> weak = self;
    wire(*editor.showGridButton, weak, &ImageEditor::showGridTapped);
    wire(*editor.snapToGrid, weak, &ImageEditor::snapToGridTapped);
    wire(*editor.brush, weak, &ImageEditor::brushTapped);
    wire(*editor.eraser, weak, &ImageEditor::eraserTapped);
    wire(*editor.undoButton, weak, &ImageEditor::undoTapped);
    // The segue takes the swatch as its sender, which wire cannot pass on, so this action is
    // written out.
    editor.colorSelectorButton->addAction(
        platform::ui::controlEvent::TouchUpInside, [weak](platform::ui::Control& swatch) {
            if (const auto target = weak.lock()) {
                target->performSegue(colorSelectSegue, swatch.shared_from_this());
            }
        });
    editor.navigationItem()->setRightBarButtonItem(std::make_shared<platform::ui::BarButtonItem>(
        "Save", platform::ui::BarButtonItemStyle::Done, [weak](platform::ui::BarButtonItem&) {
            if (const auto target = weak.lock()) {
                target->saveTapped();
            }
        }));
    editor.setView(scene);
}

void registerImageEditorLayouts(platform::ui::LayoutRegistry& registry) {
    registry.registerScene(
        imageEditorStoryboard, "ImageEditor", [] { return std::make_shared<ImageEditor>(); }, true);
}

} // namespace harrowmere
