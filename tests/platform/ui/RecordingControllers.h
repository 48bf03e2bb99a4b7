/*
 * Test doubles that write what the platform calls on them into a shared list of strings. A
 * controller class is wrapped by a template that logs a callback and then passes it on to the real
 * class, so behaviour is unchanged. A navigation delegate writes to the same kind of log. When
 * several of them are given one log, their entries interleave in call order, and a test can
 * compare the whole sequence at once.
 */
#pragma once

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using Log = std::vector<std::string>;

// A controller of the given class that writes "<name>.<callback>" to a shared log for each
// lifecycle callback, so that tests can compare whole sequences with the platform's order.
template <class Base> class Recording : public Base {
public:
    // The name and the log come first and whatever follows goes to the constructor of `Base`, so
    // one template fits classes with different constructors. `Base` is constructed before `log_`
    // is set.
    template <class... Arguments>
    Recording(std::string name, std::shared_ptr<Log> log, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), name_(std::move(name)), log_(std::move(log)) {}

    // Here and in the callbacks below the entry is written before `Base` is called, so that
    // anything the base class sets off in turn is logged after its cause.
    void loadView() override {
        record("loadView");
        Base::loadView();
    }
    void viewDidLoad() override {
        record("viewDidLoad");
        Base::viewDidLoad();
    }
    void viewWillAppear(bool animated) override {
        record("viewWillAppear");
        Base::viewWillAppear(animated);
    }
    void viewDidAppear(bool animated) override {
        record("viewDidAppear");
        Base::viewDidAppear(animated);
    }
    void viewWillDisappear(bool animated) override {
        record("viewWillDisappear");
        Base::viewWillDisappear(animated);
    }
    void viewDidDisappear(bool animated) override {
        record("viewDidDisappear");
        Base::viewDidDisappear(animated);
    }
    void viewDidLayoutSubviews() override {
        record("viewDidLayoutSubviews");
        Base::viewDidLayoutSubviews();
    }

    // Public and const, so a test or a subclass can add entries of its own under the same name.
    void record(const std::string& event) const { log_->push_back(name_ + "." + event); }

private:
    std::string name_;
    // Dereferenced without a check by `record`, so the log passed in must not be null.
    std::shared_ptr<Log> log_;
};

// Gives a controller the title by which the navigation delegate below identifies it in the log.
inline std::shared_ptr<platform::ui::ViewController> titledController(const std::string& title) {
    auto controller = std::make_shared<platform::ui::ViewController>();
    controller->setTitle(title);
    return controller;
}

using RecordingController = Recording<platform::ui::ViewController>;
using RecordingNavigation = Recording<platform::ui::NavigationController>;
using RecordingTabs = Recording<platform::ui::TabBarController>;

// Writes "delegate.willShow <name>" and "delegate.didShow <name>" for the controllers the
// navigation controller shows, naming them by their titles.
class RecordingNavigationDelegate final : public platform::ui::NavigationControllerDelegate {
public:
    explicit RecordingNavigationDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    // Uses the title, which is separate from the name given to a `Recording`. A recording
    // controller needs its title set as well for these entries to tell it apart.
    void willShow(platform::ui::NavigationController&,
                  const std::shared_ptr<platform::ui::ViewController>& shown, bool) override {
        log_->push_back("delegate.willShow " + shown->title());
    }
    void didShow(platform::ui::NavigationController&,
                 const std::shared_ptr<platform::ui::ViewController>& shown, bool) override {
        log_->push_back("delegate.didShow " + shown->title());
    }

private:
    std::shared_ptr<Log> log_;
};

} // namespace testsupport
