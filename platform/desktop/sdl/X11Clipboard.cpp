/*
 * Serves the clipboard over an X connection of its own, since X keeps no copy: the owner must
 * answer each paste while it holds the selection. open() prepares the connection and starts a
 * thread on State::run(). offer() stores the contents, wakes the thread through a pipe and waits
 * to hear whether it became the owner; from then on answer() serves requests from the stored
 * contents. Once started, only the thread uses the connection, until the State's destructor has
 * joined it; the mutex guards the contents and the ownership answer.
 */
#include "platform/desktop/sdl/X11Clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <array>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace platform::desktop {

namespace {

// What the thread is asked through its pipe.
constexpr char takeOwnership = 'o';
constexpr char quit = 'q';

} // namespace

struct X11Clipboard::State {
    Display* display = nullptr;
    Window window = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    Atom clipboard = 0, targets = 0, utf8 = 0, textPlainUtf8 = 0, textPlain = 0, text = 0, png = 0;
    // The largest property one request can carry, in bytes.
    std::size_t largestProperty = 0;

    std::mutex mutex;
    std::condition_variable answered;
    // From here to `ownershipTaken`, shared by the caller and the thread under `mutex`.
    std::string offeredText;
    std::vector<std::uint8_t> offeredPng;
    std::optional<bool> ownershipTaken;
    std::thread thread;

    // The thread goes first, as it uses the pipe and the connection closed after it. When open()
    // fails early there is no thread, and only what was obtained is released.
    ~State() {
        if (thread.joinable()) {
            const char byte = quit;
            static_cast<void>(::write(wakeWrite, &byte, 1));
            thread.join();
        }
        for (int descriptor : {wakeRead, wakeWrite}) {
            if (descriptor >= 0) {
                ::close(descriptor);
            }
        }
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    void run() {
        std::array<pollfd, 2> watched{{{ConnectionNumber(display), POLLIN, 0}, {wakeRead, POLLIN, 0}}};
        for (;;) {
            // Xlib may have read events into its own queue during earlier calls, where poll()
            // cannot see them, so that queue is emptied before each wait.
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == SelectionRequest) {
                    answer(event.xselectionrequest);
                }
            }
            if (::poll(watched.data(), watched.size(), -1) < 0) {
                continue;
            }
            if ((watched[1].revents & POLLIN) != 0) {
                char byte = 0;
                if (::read(wakeRead, &byte, 1) == 1 && byte == quit) {
                    return;
                }
                if (byte == takeOwnership) {
                    XSetSelectionOwner(display, clipboard, window, CurrentTime);
                    // Setting an owner returns no verdict, so the server is asked who holds the
                    // selection now.
                    const bool taken = XGetSelectionOwner(display, clipboard) == window;
                    std::lock_guard lock(mutex);
                    ownershipTaken = taken;
                    answered.notify_all();
                }
            }
        }
    }

    // Another program asks for the clipboard as `target`: it is written to the property the
    // requestor named, and the requestor is told whether it was.
    void answer(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = request.display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // None tells the requestor that it was refused; put() replaces it when data was written.
        reply.property = None;
        // Old clients name no property: the target stands for it.
        const Atom property = request.property == None ? request.target : request.property;
        // Held to the end, so offer() cannot replace the contents while they are copied out.
        std::lock_guard lock(mutex);
        const auto put = [&](Atom type, int format, const void* data, std::size_t count) {
            XChangeProperty(display, request.requestor, property, type, format, PropModeReplace,
                            static_cast<const unsigned char*>(data), static_cast<int>(count));
            reply.property = property;
        };
        if (request.selection != clipboard) {
            // Not ours to answer.
        } else if (request.target == targets) {
            std::vector<Atom> offered{targets, utf8, textPlainUtf8, textPlain, text, XA_STRING};
            if (!offeredPng.empty()) {
                offered.push_back(png);
            }
            // For format 32 Xlib expects an array of longs, which is how it defines Atom, and the
            // count is in items, not bytes.
            put(XA_ATOM, 32, offered.data(), offered.size());
        } else if (request.target == utf8 || request.target == textPlainUtf8 || request.target == textPlain ||
                   request.target == text || request.target == XA_STRING) {
            // TEXT leaves the encoding to the owner, so the reply names the real type,
            // UTF8_STRING.
            const Atom type = request.target == text ? utf8 : request.target;
            put(type, 8, offeredText.data(), offeredText.size());
        } else if (request.target == png && !offeredPng.empty()) {
            put(png, 8, offeredPng.data(), offeredPng.size());
        }
        // Sent for refusals too, or the requestor would wait for an answer in vain.
        XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display);
    }
};

Result<std::unique_ptr<X11Clipboard>> X11Clipboard::open() {
    auto state = std::make_unique<State>();
    state->display = XOpenDisplay(nullptr);
    if (state->display == nullptr) {
        return Error{"the X display cannot be reached"};
    }
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return Error{"no pipe for the clipboard's thread"};
    }
    state->wakeRead = pipeEnds[0];
    state->wakeWrite = pipeEnds[1];
    Display* display = state->display;
    // Never shown; it exists to own the selection and receive its requests.
    state->window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    state->clipboard = XInternAtom(display, "CLIPBOARD", False);
    state->targets = XInternAtom(display, "TARGETS", False);
    state->utf8 = XInternAtom(display, "UTF8_STRING", False);
    state->textPlainUtf8 = XInternAtom(display, "text/plain;charset=utf-8", False);
    state->textPlain = XInternAtom(display, "text/plain", False);
    state->text = XInternAtom(display, "TEXT", False);
    state->png = XInternAtom(display, "image/png", False);
    // Both limits count units of 4 bytes: 65535 of them give 65535 * 4 - 64 = 262076 bytes. The
    // extended one is 0 when the server lacks it.
    const long units =
        XExtendedMaxRequestSize(display) > 0 ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
    // A request's header and the property's name and type take a little of it.
    state->largestProperty = static_cast<std::size_t>(units) * 4 - 64;
    XFlush(display);
    state->thread = std::thread([raw = state.get()] { raw->run(); });
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(std::move(state)));
}

X11Clipboard::X11Clipboard(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Clipboard::~X11Clipboard() = default;

Result<bool> X11Clipboard::offer(std::string text, std::vector<std::uint8_t> png) {
    // Both sizes are checked before anything changes, so an offer that is too large leaves the
    // earlier contents in place.
    if (text.size() > state_->largestProperty) {
        return Error{"the text is too long for the clipboard"};
    }
    if (png.size() > state_->largestProperty) {
        return Error{"the picture is too large for the clipboard"};
    }
    std::unique_lock lock(state_->mutex);
    state_->offeredText = std::move(text);
    state_->offeredPng = std::move(png);
    // Cleared so that the answer to an earlier offer is not taken for this one's.
    state_->ownershipTaken.reset();
    const char byte = takeOwnership;
    if (::write(state_->wakeWrite, &byte, 1) != 1) {
        return Error{"the clipboard's thread cannot be reached"};
    }
    // Waiting releases the mutex, which the thread needs to store its answer; a time-out and a
    // refusal end in the same error.
    if (!state_->answered.wait_for(lock, std::chrono::seconds(5),
                                   [&] { return state_->ownershipTaken.has_value(); }) ||
        !*state_->ownershipTaken) {
        return Error{"the display did not give the program the clipboard"};
    }
    return true;
}

} // namespace platform::desktop
