// One of many runs sharing a defaults file: waits for the start (the end of its standard
// input), then saves two keys of its own and adds its name to a list that every run extends.
//   defaults_saver FILE NAME
// Exits 0 when every save reached the file.
#include "platform/core/ProcessState.h"
#include "platform/core/UserDefaults.h"

#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: defaults_saver FILE NAME\n";
        return 2;
    }
    const platform::ProcessState state;
    const std::string name = argv[2];
    std::string ignored(std::istreambuf_iterator<char>(std::cin), {});

    platform::UserDefaults defaults{std::filesystem::path(argv[1])};
    int failures = 0;
    defaults.set(name + ".first", name);
    failures += !defaults.synchronize();
    defaults.update("everyone", [&name](std::optional<platform::PropertyList> stored) {
        const auto* names = stored ? stored->as<platform::PropertyList::Array>() : nullptr;
        auto extended = names != nullptr ? *names : platform::PropertyList::Array{};
        extended.emplace_back(name);
        return std::optional<platform::PropertyList>(std::move(extended));
    });
    failures += !defaults.synchronize();
    defaults.set(name + ".last", true);
    failures += !defaults.synchronize();
    return failures;
}
