#pragma once

#include "platform/ui/views/View.h"

#include <string>
#include <vector>

namespace harrowmere {

// The container of a free-form screen's canvas as its archive gives it back: every decoration
// that reads back, and why each of the others was left out, so that one damaged decoration
// does not cost the user the rest of the canvas. Archives record it as a plain view.
class ArchivedCanvas : public platform::ui::View {
public:
    const std::vector<std::string>& leftOut() const { return leftOut_; }
    // Archived again under the name it was read under, so that the next run reads it back.
    std::string codingClassName() const override { return "View"; }

protected:
    void decodeSubviews(platform::KeyedUnarchiver& unarchiver) override;

private:
    std::vector<std::string> leftOut_;
};

} // namespace harrowmere
