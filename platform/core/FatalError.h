#pragma once

#include <string_view>

namespace platform {

// Stops the program for a fault of its packaging, such as a resource it must ship: prints
// "Fatal error: <message>" on standard error and aborts.
[[noreturn]] void fatalError(std::string_view message);

} // namespace platform
