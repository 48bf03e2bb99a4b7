#pragma once

#include "platform/ui/views/Control.h"
#include "platform/ui/views/DisplayChanges.h"

#include <string>
#include <vector>

namespace platform::ui {

// Side-by-side segments of equal width, one of them selected. A tap on another segment selects
// it and sends ValueChanged; a momentary control selects nothing lasting.
class SegmentedControl : public Control {
public:
    static constexpr int noSegment = -1;
    static constexpr double standardHeight = 29;

    SegmentedControl() = default;
    explicit SegmentedControl(std::vector<std::string> titles);

    int numberOfSegments() const { return static_cast<int>(titles_.size()); }
    // At a position past the end, the segment goes last.
    void insertSegment(std::string title, int index);
    void removeSegment(int index);
    void removeAllSegments();
    // Empty for a segment that does not exist.
    std::string titleForSegment(int index) const;
    void setTitle(std::string title, int index);

    int selectedSegmentIndex() const { return selected_; }
    // noSegment, or an existing segment; other values select nothing.
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary) {
        momentary_ = momentary;
        noteDisplayChange();
    }

    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

protected:
    void endTracking(const Touch& touch) override;

private:
    bool exists(int index) const { return index >= 0 && index < numberOfSegments(); }

    std::vector<std::string> titles_;
    int selected_ = noSegment;
    bool momentary_ = false;
};

} // namespace platform::ui
