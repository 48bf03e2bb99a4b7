// Rendering one phone screen of typical content: a bar with a title and buttons, a picture,
// captions, a strip of thumbnails, a row of buttons and a table of rows with images.

#include "platform/graphics/Image.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TableView.h"
#include "platform/ui/views/TableViewCell.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::graphics::Color;
using platform::graphics::Image;
using platform::graphics::Rect;
namespace colors = platform::graphics::colors;
namespace ui = platform::ui;

constexpr double screenScale = 2;

// A photograph-sized gradient, so that images are scaled when drawn as they usually are.
Image gradientImage(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division rounds down: x 375 of 750 gives 127, and the last column gives 254,
            // so the gradient never quite reaches 255.
            const auto red = static_cast<std::uint8_t>(255 * x / width);
            const auto blue = static_cast<std::uint8_t>(255 * y / height);
            pixels[static_cast<std::size_t>(y * width + x)] =
                platform::graphics::premultipliedPixel(red, 128, blue, 255);
        }
    }
    return *Image::fromPremultipliedPixels(width, height, std::move(pixels), screenScale);
}

// Feeds the table 40 rows that share one icon, so making pictures adds nothing to the cost of a
// row.
class RowSource final : public ui::TableViewDataSource {
public:
    explicit RowSource(Image icon) : icon_(std::move(icon)) {}

    int numberOfRowsInSection(ui::TableView&, int) override { return 40; }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table,
                                                    const ui::IndexPath& indexPath) override {
        // The identifier must be the one that buildScreen registers with the table, since the cell
        // is used without a check. A reused cell still shows its earlier row, so both text and
        // image are set each time.
        auto cell = table.dequeueReusableCell("row");
        cell->textLabel()->setText("Row number " + std::to_string(indexPath.row) + " of the list");
        cell->imageView()->setImage(icon_);
        return cell;
    }

private:
    Image icon_;
};

// Keeps the data source beside the view tree, so that it stays alive while the table is drawn,
// whatever hold the table itself has on it.
struct Screen {
    std::shared_ptr<ui::View> root;
    std::shared_ptr<RowSource> rows;
};

std::shared_ptr<ui::Label> label(const std::string& text, const Rect& frame, double size, bool bold = false) {
    auto caption = std::make_shared<ui::Label>(frame);
    caption->setText(text);
    caption->setFont(bold ? platform::graphics::Font::boldSystemFont(size)
                          : platform::graphics::Font::systemFont(size));
    return caption;
}

std::shared_ptr<ui::Button> button(const std::string& title, const Rect& frame, const Color& background) {
    auto control = std::make_shared<ui::Button>(frame, ui::ButtonType::System);
    control->setTitle(title, ui::controlState::Normal);
    control->setTitleColor(colors::white, ui::controlState::Normal);
    control->setBackgroundColor(background);
    control->layer().setCornerRadius(8);
    return control;
}

// Builds the whole tree from fixed frames, from the top of the screen to the bottom, and lays it
// out before returning. Both benchmarks draw this same content, so their times can be compared.
Screen buildScreen() {
    Screen screen;
    screen.root = std::make_shared<ui::View>(Rect{0, 0, 375, 667});
    screen.root->setBackgroundColor(colors::white);
    const Image photo = gradientImage(750, 400);
    const Image thumbnail = gradientImage(120, 120);

    // Frames of the bar's subviews are relative to the bar; as it sits at the origin, they equal
    // screen positions.
    auto bar = std::make_shared<ui::View>(Rect{0, 0, 375, 64});
    bar->setBackgroundColor(Color{0.97, 0.97, 0.97, 1});
    bar->addSubview(label("Harrowmere", {110, 20, 155, 44}, 17, true));
    bar->addSubview(button("Back", {8, 27, 60, 30}, colors::blue));
    bar->addSubview(button("Edit", {307, 27, 60, 30}, colors::blue));
    // Half a point is one pixel at scale 2, and starting at 63.5 it ends exactly on the bar's
    // lower edge at 64.
    auto hairline = std::make_shared<ui::View>(Rect{0, 63.5, 375, 0.5});
    hairline->setBackgroundColor(colors::lightGray);
    bar->addSubview(hairline);
    screen.root->addSubview(bar);

    auto hero = std::make_shared<ui::ImageView>(Rect{0, 64, 375, 160});
    hero->setImage(photo);
    // Filling 375 points of width makes the 750 by 400 picture 200 points high in a frame of 160.
    // The 40 points left over would cover the neighbouring views if the view did not clip.
    hero->setContentMode(platform::graphics::ContentMode::scaleAspectFill);
    hero->setClipsToBounds(true);
    screen.root->addSubview(hero);

    screen.root->addSubview(label("Today's selection", {16, 232, 280, 24}, 20, true));
    auto seeAll = label("See all", {300, 232, 59, 24}, 15);
    seeAll->setTextAlignment(ui::TextAlignment::right);
    seeAll->setTextColor(colors::blue);
    screen.root->addSubview(seeAll);
    auto blurb = label("A short description of what this screen shows, wrapping over two lines of text.",
                       {16, 258, 343, 40}, 14);
    blurb->setNumberOfLines(2);
    screen.root->addSubview(blurb);

    for (int index = 0; index < 5; ++index) {
        // A step of 70 with pictures 60 wide leaves gaps of 10; the fifth runs from 296 to 356,
        // inside the 375 points.
        auto image = std::make_shared<ui::ImageView>(Rect{16.0 + index * 70, 306, 60, 60});
        image->setImage(thumbnail);
        // The radius rounds the picture itself only together with the clipping set on the next
        // line.
        image->layer().setCornerRadius(6);
        image->setClipsToBounds(true);
        screen.root->addSubview(image);
    }

    // One colour for each button of the loop below; a fifth button would need a fifth colour.
    const Color accents[] = {colors::red, colors::orange, colors::green, colors::purple};
    for (int index = 0; index < 4; ++index) {
        // A step of 87 with buttons 80 wide leaves gaps of 7, and the fourth ends at 16 + 261 + 80
        // = 357.
        auto control =
            button("Item " + std::to_string(index + 1), {16.0 + index * 87, 376, 80, 36}, accents[index]);
        // The shadow falls outside the button's frame, so these views are not clipped as the
        // thumbnails are.
        control->layer().setShadowOpacity(0.3);
        control->layer().setShadowRadius(2);
        control->layer().setShadowOffset({0, 2});
        screen.root->addSubview(control);
    }

    auto table = std::make_shared<ui::TableView>(Rect{0, 420, 375, 247});
    // The cell class has to be registered before the layout at the end, when the table may ask its
    // source for cells.
    table->registerCellClass<ui::TableViewCell>("row");
    screen.rows = std::make_shared<RowSource>(thumbnail);
    table->setDataSource(screen.rows);
    screen.root->addSubview(table);

    // Laying out here keeps the first layout out of the timed loops.
    screen.root->layoutIfNeeded();
    return screen;
}

// Counts the view itself and, by recursion, everything under it, so a view without subviews gives
// 1.
int countViews(const ui::View& view) {
    int count = 1;
    for (const auto& subview : view.subviews()) {
        count += countViews(*subview);
    }
    return count;
}

// A picture made once, as a screenshot is.
void renderScreen(benchmark::State& state) {
    // The screen is built once before timing starts, and the passes only draw it.
    const Screen screen = buildScreen();
    for (auto _ : state) {
        auto image = ui::Renderer::render(*screen.root, screenScale);
        benchmark::DoNotOptimize(image);
    }
    // Reported beside the time, so that a change in the number of views is not mistaken for a
    // change in drawing speed.
    state.counters["views"] = countViews(*screen.root);
}

// Frame after frame, as the window and the screen recorder draw, each frame let go before the next.
void renderScreenFrames(benchmark::State& state) {
    const Screen screen = buildScreen();
    // One target serves all passes, while renderScreen calls the renderer anew for each picture;
    // the difference between the two times shows what keeping a target brings.
    ui::RenderTarget target;
    for (auto _ : state) {
        auto image = target.render(*screen.root, screenScale);
        benchmark::DoNotOptimize(image);
    }
    state.counters["views"] = countViews(*screen.root);
}

BENCHMARK(renderScreen)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(renderScreenFrames)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
