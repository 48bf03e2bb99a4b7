// harrowmere-serve FOLDER [--port PORT] [--quiet]: the configuration service for a folder, on
// 127.0.0.1, until interrupted; a line on standard error for each request unless --quiet.
#include "tools/serve/ConfigurationService.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <iostream>
#include <string_view>
#include <thread>

namespace {

constexpr const char* usage = "usage: harrowmere-serve FOLDER [--port PORT] [--quiet]";

// A signal handler may portably write only a few kinds of object, this type among them; `volatile`
// makes the loop in `main` read it afresh each time.
volatile std::sig_atomic_t interrupted = 0;

void interrupt(int /*signal*/) {
    interrupted = 1;
}

} // namespace

// Exits with 0 after help or an interrupt, 1 when the service cannot start and 2 for wrong
// arguments.
int main(int argc, char** argv) {
    std::string_view folder;
    // Stays 0 when no port is given; since "--port 0" is refused below, 0 can stand for that in
    // the error message too.
    int port = 0;
    auto logging = harrowmere::serve::AccessLogging::console;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage << "\n";
            return 0;
        }
        // A "--port" without a value skips this branch and, starting with "-", ends at the usage
        // message.
        if (argument == "--port" && index + 1 < argc) {
            const std::string_view value = argv[++index];
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            // The check of `end` refuses trailing characters such as "80x", which `from_chars`
            // alone would accept as 80.
            if (error != std::errc() || end != value.data() + value.size() || port <= 0 || port > 65535) {
                std::cerr << "harrowmere-serve: --port needs a number from 1 to 65535\n";
                return 2;
            }
        } else if (argument == "--quiet") {
            logging = harrowmere::serve::AccessLogging::off;
        } else if (folder.empty() && !argument.starts_with("-")) {
            folder = argument;
        } else {
            std::cerr << usage << "\n";
            return 2;
        }
    }
    if (folder.empty()) {
        std::cerr << usage << "\n";
        return 2;
    }
    const auto service = harrowmere::serve::ConfigurationService::start(std::string(folder), port, logging);
    if (service == nullptr) {
        std::cerr << "harrowmere-serve: cannot serve " << folder << " on 127.0.0.1"
                  << (port != 0 ? ":" + std::to_string(port) : std::string()) << "\n";
        return 1;
    }
    std::cout << "Serving " << folder << " at " << service->address() << "\n";
    for (const auto& appId : service->appIds()) {
        std::cout << service->dataURL(appId) << "\n";
    }
    // Output to a pipe or file may be buffered, and nothing more is printed while waiting, so a
    // reader might otherwise not see the address until exit.
    std::cout.flush();
    std::signal(SIGINT, interrupt);
    std::signal(SIGTERM, interrupt);
    // Polls, so an interrupt is noticed after about 100 ms at most. Returning from `main`, unlike
    // being ended by the signal, runs the destructors of its locals.
    while (interrupted == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
