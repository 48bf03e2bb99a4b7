#pragma once

namespace harrowmere {

// Told on the main queue when a configuration load has been completed: the model is filled
// and the new root interface is installed.
class JSONManagerDelegate {
public:
    virtual void finishedLoadingData() = 0;

protected:
    ~JSONManagerDelegate() = default;
};

} // namespace harrowmere
