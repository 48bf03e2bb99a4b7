#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

// Every console line of the program goes through here, to standard error, so that none mixes
// into what the program writes to standard output.
void consoleLine(std::string_view line);

// The system's console error line:
//   <description> Error Function '<function>' Line: <line><message>
// `function` is the operation's labelled name, e.g. "checkJSON(screens:completion:)"; the
// message usually begins with a blank. The line defaults to the caller's (the builtin, since
// std::source_location is missing from clang 14 with libstdc++ 12).
void logError(const Object& object, std::string_view function, std::string_view message,
              int line = __builtin_LINE());
void logErrorAtLine(const Object& object, std::string_view function, int line, std::string_view message);
// For free functions that have no object to describe.
void logErrorAtLine(std::string_view description, std::string_view function, int line,
                    std::string_view message);

// Tests read what was printed. Installing a capture keeps printing to stderr as well.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    std::vector<std::string> lines() const;
    // Whether any captured line contains `fragment`.
    bool contains(std::string_view fragment) const;

private:
    friend void consoleLine(std::string_view line);
    std::vector<std::string> lines_;
};

} // namespace platform
