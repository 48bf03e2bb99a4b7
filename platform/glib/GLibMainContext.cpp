/*
 * Splits one iteration of GLib's default main context around the run loop's own poll. The prepare
 * step asks GLib what it waits for and hands over its descriptors and time-out; after the poll,
 * dispatch passes the results back and runs what is ready. Both share polled_ and maxPriority_, so
 * a dispatch needs the prepare before it, on the thread that acquired the context.
 */
#include "platform/glib/GLibMainContext.h"

#include "platform/core/FatalError.h"
#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"

#include <glib.h>
#include <memory>

namespace platform::glib {
namespace {

// GLib's own loop iteration (prepare, query, poll, check, dispatch), split around the run
// loop's poll.
class DefaultMainContextSource final : public RunLoop::ExternalEventSource {
public:
    DefaultMainContextSource() {
        // Held for the process's life: the main thread is the one that dispatches this context.
        if (g_main_context_acquire(context_) == FALSE) {
            fatalError("GLib's default main context belongs to another thread");
        }
    }

    std::optional<std::chrono::nanoseconds> prepare(std::vector<pollfd>& descriptors) override {
        const bool readyNow = g_main_context_prepare(context_, &maxPriority_) != FALSE;
        gint timeoutMilliseconds = -1;
        // GLib returns how many descriptors it needs even when the array is too small, so the
        // query repeats until they all fit. With polled_ empty and 3 needed, the first pass grows
        // it to 3 and the second fills it.
        for (;;) {
            const gint needed = g_main_context_query(context_, maxPriority_, &timeoutMilliseconds,
                                                     polled_.data(), static_cast<gint>(polled_.size()));
            if (static_cast<std::size_t>(needed) <= polled_.size()) {
                polled_.resize(static_cast<std::size_t>(needed));
                break;
            }
            polled_.resize(static_cast<std::size_t>(needed));
        }
        for (const GPollFD& polled : polled_) {
            descriptors.push_back(pollfd{polled.fd, static_cast<short>(polled.events), 0});
        }
        if (readyNow || timeoutMilliseconds == 0) {
            return std::chrono::nanoseconds::zero();
        }
        // A negative time-out means GLib has no deadline, so only its descriptors can end the
        // wait.
        if (timeoutMilliseconds < 0) {
            return std::nullopt;
        }
        return std::chrono::milliseconds(timeoutMilliseconds);
    }

    bool dispatch(std::span<const pollfd> descriptors) override {
        // Relies on descriptors starting with this source's entries, in the order prepare appended
        // them.
        for (std::size_t index = 0; index < polled_.size(); ++index) {
            polled_[index].revents = static_cast<gushort>(descriptors[index].revents);
        }
        if (g_main_context_check(context_, maxPriority_, polled_.data(), static_cast<gint>(polled_.size())) ==
            FALSE) {
            return false;
        }
        g_main_context_dispatch(context_);
        return true;
    }

private:
    GMainContext* const context_ = g_main_context_default();
    gint maxPriority_ = 0;
    std::vector<GPollFD> polled_;
};

} // namespace

void integrateDefaultMainContext() {
    // Acquiring makes the calling thread the context's owner, so the thread is checked before the
    // source is constructed.
    if (!RunLoop::main().isMainThread()) {
        fatalError("GLib's default main context is integrated from a thread other than the main one");
    }
    // Once per run: the loop that takes the source is the run's.
    struct Integration {
        Integration() {
            RunLoop::main().addExternalEventSource(std::make_unique<DefaultMainContextSource>());
        }
    };
    ProcessState::current().member<Integration>();
}

} // namespace platform::glib
