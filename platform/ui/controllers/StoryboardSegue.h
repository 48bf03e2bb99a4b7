#pragma once

#include <memory>
#include <string>

namespace platform::ui {

class ViewController;

// One run of a storyboard's segue: its identifier, the controller it leaves from and the new
// controller it leads to, which the source may prepare before it is shown.
class StoryboardSegue {
public:
    enum class Kind {
        // Pushed on the source's navigation controller; presented when there is none.
        Show,
        Present,
    };

    StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                    std::shared_ptr<ViewController> destination, Kind kind);

    const std::string& identifier() const { return identifier_; }
    const std::shared_ptr<ViewController>& source() const { return source_; }
    const std::shared_ptr<ViewController>& destination() const { return destination_; }
    Kind kind() const { return kind_; }

    void perform() const;

private:
    std::string identifier_;
    std::shared_ptr<ViewController> source_;
    std::shared_ptr<ViewController> destination_;
    Kind kind_;
};

} // namespace platform::ui
