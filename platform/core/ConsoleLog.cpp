#include "platform/core/ConsoleLog.h"

#include "platform/core/Object.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

struct Console {
    std::mutex mutex;
    std::vector<ConsoleCapture*> captures;
};

Console& console() {
    // Never destroyed: background threads may still print while the process exits.
    static Console* const instance = new Console;
    return *instance;
}

} // namespace

void consoleLine(std::string_view line) {
    Console& out = console();
    std::lock_guard lock(out.mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    for (ConsoleCapture* capture : out.captures) {
        capture->lines_.emplace_back(line);
    }
}

void logError(const Object& object, std::string_view function, std::string_view message, int line) {
    logErrorAtLine(object.description(), function, line, message);
}

void logErrorAtLine(const Object& object, std::string_view function, int line, std::string_view message) {
    logErrorAtLine(object.description(), function, line, message);
}

void logErrorAtLine(std::string_view description, std::string_view function, int line,
                    std::string_view message) {
    std::string text(description);
    text += " Error Function '";
    text += function;
    text += "' Line: ";
    text += std::to_string(line);
    text += message;
    consoleLine(text);
}

ConsoleCapture::ConsoleCapture() {
    Console& out = console();
    std::lock_guard lock(out.mutex);
    out.captures.push_back(this);
}

ConsoleCapture::~ConsoleCapture() {
    Console& out = console();
    std::lock_guard lock(out.mutex);
    std::erase(out.captures, this);
}

std::vector<std::string> ConsoleCapture::lines() const {
    std::lock_guard lock(console().mutex);
    return lines_;
}

bool ConsoleCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(console().mutex);
    return std::any_of(lines_.begin(), lines_.end(), [fragment](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    });
}

} // namespace platform
