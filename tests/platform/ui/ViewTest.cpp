/*
 * Covers the view tree: geometry, subview order, move hooks, layout passes, coordinate conversion,
 * hit testing, first responder and tint. Journal views and a journal owner append to one list of
 * strings, so a test can compare the order of calls across several objects. Tests build the tree,
 * clear the journal to drop the calls made by that setup, and then perform the step under test.
 * Layout in a window waits for the main run loop, so those tests run it by hand.
 */
#include "platform/ui/views/View.h"

#include "platform/core/RunLoop.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using graphics::AffineTransform;
using graphics::Point;
using graphics::Rect;

// Stands in for a window: answering true to isWindow makes views below it return it from window(),
// without the extra subviews a real Window brings.
class Root final : public View {
public:
    using View::View;
    bool isWindow() const override { return true; }
};

// Writes each hook it hears into a shared journal, with its name.
class JournalView : public View {
public:
    // Keeps a reference to the journal, not a copy, so the journal must outlive the view. The
    // tests declare it before their views for that reason.
    JournalView(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}

    // A null superview means the view is being removed, and the journal marks it so that the two
    // directions can be told apart. willMoveToWindow does the same.
    void willMoveToSuperview(const std::shared_ptr<View>& superview) override {
        journal_.push_back(name_ + (superview ? ".willMoveToSuperview" : ".willMoveToSuperview(null)"));
    }
    void didMoveToSuperview() override { journal_.push_back(name_ + ".didMoveToSuperview"); }
    void willMoveToWindow(const std::shared_ptr<View>& window) override {
        journal_.push_back(name_ + (window ? ".willMoveToWindow" : ".willMoveToWindow(null)"));
    }
    void didMoveToWindow() override { journal_.push_back(name_ + ".didMoveToWindow"); }
    void didAddSubview(const std::shared_ptr<View>&) override {
        journal_.push_back(name_ + ".didAddSubview");
    }
    void willRemoveSubview(const std::shared_ptr<View>&) override {
        journal_.push_back(name_ + ".willRemoveSubview");
    }
    void layoutSubviews() override { journal_.push_back(name_ + ".layoutSubviews"); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

// Hears the layout of the one view it is set on, and writes to the same journal as the views so
// that the order between them shows.
class JournalOwner final : public ViewOwner {
public:
    explicit JournalOwner(std::vector<std::string>& journal) : journal_(journal) {}
    void viewWillLayoutSubviews() override { journal_.push_back("owner.viewWillLayoutSubviews"); }
    void viewDidLayoutSubviews() override { journal_.push_back("owner.viewDidLayoutSubviews"); }

private:
    std::vector<std::string>& journal_;
};

class ViewTest : public testsupport::FreshHomeTest {};

// The subviews as plain pointers, back to front, for comparing with a list. They own nothing and
// are valid only while the views live.
std::vector<View*> subviewsOf(const View& view) {
    std::vector<View*> result;
    for (const auto& subview : view.subviews()) {
        result.push_back(subview.get());
    }
    return result;
}

TEST_F(ViewTest, FrameFollowsCenterBoundsAndTransform) {
    const auto view = std::make_shared<View>(Rect{10, 20, 100, 50});
    // The centre is the origin plus half the size: 10 + 50 and 20 + 25.
    EXPECT_EQ(view->center(), (Point{60, 45}));
    EXPECT_EQ(view->bounds(), (Rect{0, 0, 100, 50}));

    // Scaling works about the centre (60, 45) and leaves bounds alone. The frame doubles to 200 by
    // 100, so its origin is 60 - 100 = -40 and 45 - 50 = -5.
    view->setTransform(AffineTransform::scale(2, 2));
    EXPECT_EQ(view->frame(), (Rect{-40, -5, 200, 100}));
    EXPECT_EQ(view->bounds(), (Rect{0, 0, 100, 50}));

    view->setTransform(AffineTransform::identity());
    view->setCenter({0, 0});
    // Half the size left and up of the new centre: 0 - 50 and 0 - 25.
    EXPECT_EQ(view->frame(), (Rect{-50, -25, 100, 50}));
    EXPECT_EQ(view->layer().frame(), view->frame());
}

TEST_F(ViewTest, SubviewOrderingOperations) {
    const auto parent = std::make_shared<View>();
    const auto a = std::make_shared<View>();
    const auto b = std::make_shared<View>();
    const auto c = std::make_shared<View>();
    parent->addSubview(a);
    parent->addSubview(b);
    // Index 0 is the back of the stack, and addSubview appends at the front.
    parent->insertSubview(c, 0);
    EXPECT_EQ(subviewsOf(*parent), (std::vector<View*>{c.get(), a.get(), b.get()}));

    parent->bringSubviewToFront(c);
    EXPECT_EQ(subviewsOf(*parent), (std::vector<View*>{a.get(), b.get(), c.get()}));
    parent->sendSubviewToBack(b);
    EXPECT_EQ(subviewsOf(*parent), (std::vector<View*>{b.get(), a.get(), c.get()}));
    // Views that are already subviews are moved, not added twice. From b, a, c, taking b out and
    // putting it just after a gives a, b, c.
    parent->insertSubviewAbove(b, a);
    EXPECT_EQ(subviewsOf(*parent), (std::vector<View*>{a.get(), b.get(), c.get()}));
    parent->insertSubviewBelow(c, a);
    EXPECT_EQ(subviewsOf(*parent), (std::vector<View*>{c.get(), a.get(), b.get()}));
    // Adding a view its parent already holds brings it to the front.
    parent->addSubview(c);
    EXPECT_EQ(subviewsOf(*parent), (std::vector<View*>{a.get(), b.get(), c.get()}));

    a->removeFromSuperview();
    EXPECT_EQ(subviewsOf(*parent), (std::vector<View*>{b.get(), c.get()}));
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(b->superview(), parent);
}

TEST_F(ViewTest, AddingAViewMovesItFromItsOldSuperviewAndCyclesAreRefused) {
    const auto first = std::make_shared<View>();
    const auto second = std::make_shared<View>();
    const auto child = std::make_shared<View>();
    first->addSubview(child);
    second->addSubview(child);
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(child->superview(), second);

    // child sits in second, so putting second into child would close a loop, as would putting
    // child into itself. Both calls leave the tree as it was.
    child->addSubview(second);
    child->addSubview(child);
    EXPECT_TRUE(child->subviews().empty());
    EXPECT_EQ(second->superview(), nullptr);
}

TEST_F(ViewTest, MoveHooksRunInThePlatformOrder) {
    std::vector<std::string> journal;
    const auto window = std::make_shared<Root>(Rect{0, 0, 320, 480});
    const auto parent = std::make_shared<JournalView>("parent", journal);
    const auto child = std::make_shared<JournalView>("child", journal);
    parent->addSubview(child);
    // Joining parent and child also called hooks; only the move into the window is of interest.
    journal.clear();

    window->addSubview(parent);
    // Every willMoveToWindow in the subtree runs before the first didMoveToWindow, parents first,
    // and the superview hooks enclose them all. The child gets no superview hooks, because its own
    // superview stays the same.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.willMoveToSuperview", "parent.willMoveToWindow",
                                                 "child.willMoveToWindow", "parent.didMoveToWindow",
                                                 "child.didMoveToWindow", "parent.didMoveToSuperview"}));
    EXPECT_EQ(child->window(), window);

    journal.clear();
    child->removeFromSuperview();
    // The old parent hears of the removal before the child does. The child's window hooks again
    // fall between its superview hooks.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"parent.willRemoveSubview", "child.willMoveToSuperview(null)",
                                        "child.willMoveToWindow(null)", "child.didMoveToWindow",
                                        "child.didMoveToSuperview"}));
    EXPECT_EQ(child->window(), nullptr);
}

TEST_F(ViewTest, LayoutPassRunsParentsFirstAndTellsTheOwnerAroundTheParentsLayout) {
    std::vector<std::string> journal;
    const auto window = std::make_shared<Root>(Rect{0, 0, 320, 480});
    const auto parent = std::make_shared<JournalView>("parent", journal);
    const auto child = std::make_shared<JournalView>("child", journal);
    const auto owner = std::make_shared<JournalOwner>(journal);
    parent->setOwner(owner);
    parent->addSubview(child);
    window->addSubview(parent);
    journal.clear();

    RunLoop::main().runPending();
    // The owner's two calls enclose only its own view's layoutSubviews; the child is laid out
    // after both.
    EXPECT_EQ(journal, (std::vector<std::string>{"owner.viewWillLayoutSubviews", "parent.layoutSubviews",
                                                 "owner.viewDidLayoutSubviews", "child.layoutSubviews"}));

    // A finished pass leaves nothing marked for layout, so running the loop again stays silent.
    journal.clear();
    RunLoop::main().runPending();
    EXPECT_TRUE(journal.empty());

    // Two size changes before the loop runs are merged into one layout, and the parent is not laid
    // out again for them.
    child->setFrame({0, 0, 10, 10});
    child->setFrame({0, 0, 20, 10});
    RunLoop::main().runPending();
    EXPECT_EQ(journal, (std::vector<std::string>{"child.layoutSubviews"}));
}

TEST_F(ViewTest, LayoutIfNeededLaysOutAViewOutsideAnyWindowAtOnce) {
    std::vector<std::string> journal;
    const auto view = std::make_shared<JournalView>("view", journal);
    // A new view starts out needing layout, and here neither a window nor the run loop is needed.
    // The second call finds nothing left to do.
    view->layoutIfNeeded();
    view->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"view.layoutSubviews"}));
}

TEST_F(ViewTest, ConversionsAccountForOffsetsBoundsOriginsAndTransforms) {
    const auto window = std::make_shared<Root>(Rect{0, 0, 320, 480});
    const auto outer = std::make_shared<View>(Rect{10, 20, 200, 200});
    const auto inner = std::make_shared<View>(Rect{5, 5, 50, 50});
    window->addSubview(outer);
    outer->addSubview(inner);
    // Null stands for the window's coordinates. Each level adds its origin: 1 + 5 + 10 = 16 and 2
    // + 5 + 20 = 27.
    EXPECT_EQ(inner->convertPointTo({1, 2}, nullptr), (Point{16, 27}));
    EXPECT_EQ(inner->convertPointFrom({16, 27}, window.get()), (Point{1, 2}));

    // A bounds origin of 100 shifts the content up by that much: 0 + 5 - 100 + 20 = -75, while x
    // stays 5 + 10 = 15.
    outer->setBounds({0, 100, 200, 200});
    EXPECT_EQ(inner->convertPointTo({0, 0}, nullptr), (Point{15, -75}));

    outer->setBounds({0, 0, 200, 200});
    outer->setTransform(AffineTransform::scale(2, 2));
    // Outer's centre stays at (110, 120); its point (5, 5) is 95 points left and up of its centre.
    EXPECT_EQ(inner->convertPointTo({0, 0}, nullptr), (Point{110 - 190, 120 - 190}));
    // The conversion stops inside outer, so outer's own scale does not enter into it.
    EXPECT_EQ(inner->convertRectTo({0, 0, 10, 10}, outer.get()), (Rect{5, 5, 10, 10}));
}

// A button-sized target under a stack of views that must each let the touch through.
TEST_F(ViewTest, HitTestingSkipsHiddenTransparentNonInteractiveViewsAndPointsOutsideAView) {
    const auto window = std::make_shared<Root>(Rect{0, 0, 320, 480});
    const auto target = std::make_shared<View>(Rect{0, 0, 100, 100});
    window->addSubview(target);

    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*configure)(View& cover);
    };
    const Case cases[] = {
        {"hidden", [](View& cover) { cover.setHidden(true); }},
        {"transparent", [](View& cover) { cover.setAlpha(0.001); }},
        {"non-interactive", [](View& cover) { cover.setUserInteractionEnabled(false); }},
    };
    for (const Case& testCase : cases) {
        const auto cover = std::make_shared<View>(Rect{0, 0, 100, 100});
        window->addSubview(cover);
        // The cover must take the touch first; otherwise the check after configure would prove
        // nothing.
        EXPECT_EQ(window->hitTest({50, 50}), cover) << testCase.name;
        testCase.configure(*cover);
        EXPECT_EQ(window->hitTest({50, 50}), target) << testCase.name;
        cover->removeFromSuperview();
    }

    // A view poking out of a small parent is not hit outside the parent.
    const auto parent = std::make_shared<View>(Rect{0, 0, 10, 10});
    const auto overflowing = std::make_shared<View>(Rect{0, 0, 100, 100});
    parent->addSubview(overflowing);
    window->addSubview(parent);
    EXPECT_EQ(window->hitTest({5, 5}), overflowing);
    // (50, 50) lies inside the overflowing view but outside its 10-point parent, so the search
    // never enters that branch and falls to the target behind.
    EXPECT_EQ(window->hitTest({50, 50}), target);
    EXPECT_EQ(window->hitTest({500, 5}), nullptr);
}

TEST_F(ViewTest, HitTestingFollowsATransformedSubview) {
    const auto window = std::make_shared<Root>(Rect{0, 0, 320, 480});
    const auto view = std::make_shared<View>(Rect{100, 100, 20, 20});
    window->addSubview(view);
    // The view keeps its centre (110, 110) and grows from 20 to 60 points, so it covers 80 to 140
    // on both axes. 85 is inside; 75 is outside and falls to the window.
    view->setTransform(AffineTransform::scale(3, 3));
    EXPECT_EQ(window->hitTest({85, 85}), view);
    EXPECT_EQ(window->hitTest({75, 75}), window);
}

// Accepts first responder status, which a plain View refuses, as the container shows below.
class Responder final : public View {
public:
    bool canBecomeFirstResponder() const override { return true; }
};

TEST_F(ViewTest, FirstResponderIsUniqueAndResignsWhenLeavingTheWindowOrEndingEditing) {
    const auto window = std::make_shared<Root>(Rect{0, 0, 320, 480});
    const auto container = std::make_shared<View>();
    const auto first = std::make_shared<Responder>();
    const auto second = std::make_shared<Responder>();
    window->addSubview(container);
    container->addSubview(first);
    container->addSubview(second);

    EXPECT_FALSE(container->becomeFirstResponder());
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_EQ(View::firstResponder(), second);

    // endEditing looks for the responder in the view it is called on and below it. second is a
    // sibling of first, so first finds nothing, while the window holds them both.
    EXPECT_FALSE(first->endEditing(true));
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_EQ(View::firstResponder(), nullptr);

    first->becomeFirstResponder();
    // Removing an ancestor is enough: first loses its status because its whole branch leaves the
    // window.
    container->removeFromSuperview();
    EXPECT_EQ(View::firstResponder(), nullptr);
}

TEST_F(ViewTest, TagSearchAndTintInheritance) {
    const auto parent = std::make_shared<View>();
    const auto child = std::make_shared<View>();
    parent->addSubview(child);
    child->setTag(7);
    EXPECT_EQ(parent->viewWithTag(7), child);
    EXPECT_EQ(parent->viewWithTag(8), nullptr);

    // The child has no tint of its own, so it answers with its parent's.
    parent->setTintColor(graphics::colors::red);
    EXPECT_EQ(child->tintColor(), graphics::colors::red);
}

} // namespace
} // namespace platform::ui
