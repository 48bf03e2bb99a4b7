#pragma once

#include "platform/core/ProcessState.h"

#include <algorithm>
#include <vector>

namespace platform {

// The objects of one class alive now, in the order they were made, so that a program can report
// what goes on (the sounds and movies playing) without every owner telling it. The class holds
// one as a member, made with `this`. Main thread only, as such objects are.
template <class T> class LiveObjects {
public:
    explicit LiveObjects(const T* object) : object_(object) { objects().push_back(object); }
    ~LiveObjects() { std::erase(objects(), object_); }
    LiveObjects(const LiveObjects&) = delete;
    LiveObjects& operator=(const LiveObjects&) = delete;

    static const std::vector<const T*>& all() { return objects(); }

private:
    static std::vector<const T*>& objects() {
        struct Live {
            std::vector<const T*> objects;
        };
        return ProcessState::current().member<Live>().objects;
    }

    const T* object_;
};

} // namespace platform
