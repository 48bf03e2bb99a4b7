#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace platform {

// What one run of the program shares: the run loop, settings, user defaults, the registries,
// caches and services that the accessors (`RunLoop::main()`, `Settings::shared()`, ...) reach.
// The program's run makes one and ends it; every test has one of its own. One is installed at
// a time in the process, and every thread reaches it.
//
// Each layer keeps its own types: an accessor asks the installed state for its member, which is
// made on first use, so this layer knows none of the layers above. Members end with the state
// in the reverse order of their making, those that own threads first (so that no job of theirs
// meets a member that has ended), the run loop and the notification center last; a member
// reached while the state ends is made again and ended in turn. What a library initialises once
// per process (GTK, the web engine, GLib's default context, SDL, libav, fontconfig) stays with
// the process.
class ProcessState {
public:
    enum class Ending { inOrder, first };

    ProcessState();
    ~ProcessState();
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    // The installed state. Reaching it while none is installed is a programming error.
    static ProcessState& current();
    static bool isInstalled();

    // This state's T, made by `make` (returning a new T) the first time it is asked for.
    template <class T, class Make> T& member(Make make, Ending ending = Ending::inOrder) {
        const std::size_t index = indexOf<T>();
        if (void* made = members_[index].load(std::memory_order_acquire)) {
            return *static_cast<T*>(made);
        }
        std::lock_guard lock(mutex_);
        if (void* made = members_[index].load(std::memory_order_relaxed)) {
            return *static_cast<T*>(made);
        }
        // Made under the lock, which the maker's own first uses of other members take again.
        T* object = make();
        adopt(index, object, &endMember<T>, ending);
        return *object;
    }
    template <class T> T& member(Ending ending = Ending::inOrder) {
        return member<T>([] { return new T; }, ending);
    }

    // Whether T has been made in this state (nothing is made by asking).
    template <class T> bool has() const {
        return members_[indexOf<T>()].load(std::memory_order_acquire) != nullptr;
    }

private:
    static constexpr std::size_t capacity = 128;

    struct Member {
        std::size_t index;
        void* object;
        void (*end)(void*);
    };

    // A number per type, the same in every state of the process.
    template <class T> static std::size_t indexOf() {
        static const std::size_t index = claimIndex();
        return index;
    }
    static std::size_t claimIndex();
    template <class T> static void endMember(void* member) { delete static_cast<T*>(member); }
    void adopt(std::size_t index, void* object, void (*end)(void*), Ending ending);
    bool endLast(std::vector<Member>& members);

    std::array<std::atomic<void*>, capacity> members_{};
    std::recursive_mutex mutex_;
    std::vector<Member> endingFirst_;
    std::vector<Member> endingInOrder_;
};

} // namespace platform
