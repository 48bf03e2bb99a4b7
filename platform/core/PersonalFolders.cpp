#include "platform/core/PersonalFolders.h"

#include "platform/core/AppHome.h"
#include "platform/core/FileContents.h"
#include "platform/core/ProcessState.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <string>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The folder of the desktop's Pictures folder that holds this program's pictures.
constexpr const char* programPicturesFolder = "Harrowmere";

std::optional<fs::path> environmentFolder(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return fs::path(value);
}

fs::path userHome() {
    return environmentFolder("HOME").value_or(fs::current_path());
}

// The text between the quotes of `"…"`, with the shell's backslash escapes undone; nothing when
// it is not quoted.
std::optional<std::string> quotedValue(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return std::nullopt;
    }
    std::string value;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && i + 2 < text.size()) {
            ++i;
        }
        value += text[i];
    }
    return value;
}

} // namespace

std::optional<fs::path> xdgUserFolder(std::string_view key) {
    const fs::path configHome = environmentFolder("XDG_CONFIG_HOME").value_or(userHome() / ".config");
    const auto contents = readFileContents(configHome / "user-dirs.dirs");
    if (!contents) {
        return std::nullopt;
    }
    std::istringstream lines(*contents);
    std::optional<fs::path> found;
    for (std::string line; std::getline(lines, line);) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        const auto equals = line.find('=', start);
        if (equals == std::string::npos || std::string_view(line).substr(start, equals - start) != key) {
            continue;
        }
        std::string_view rest = std::string_view(line).substr(equals + 1);
        rest = rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
        const auto value = quotedValue(rest);
        if (!value) {
            continue;
        }
        // The last line naming the key wins, as when the shell reads the file.
        if (*value == "$HOME" || *value == "$HOME/") {
            found.reset();
        } else if (value->starts_with("$HOME/")) {
            found = userHome() / value->substr(6);
        } else if (value->starts_with('/')) {
            found = fs::path(*value);
        }
    }
    return found;
}

struct PersonalFolders::State {
    std::atomic<bool> desktop = false;
};

PersonalFolders::PersonalFolders() : state_(std::make_unique<State>()) {}

PersonalFolders::~PersonalFolders() = default;

PersonalFolders& PersonalFolders::shared() {
    return ProcessState::current().member<PersonalFolders>([] { return new PersonalFolders; });
}

fs::path PersonalFolders::pictures() const {
    if (!usesDesktopFolders()) {
        return AppHome::shared().root() / "Pictures";
    }
    return xdgUserFolder("XDG_PICTURES_DIR").value_or(userHome() / "Pictures") / programPicturesFolder;
}

fs::path PersonalFolders::downloads() const {
    if (!usesDesktopFolders()) {
        return AppHome::shared().root() / "Downloads";
    }
    return xdgUserFolder("XDG_DOWNLOAD_DIR").value_or(userHome() / "Downloads");
}

void PersonalFolders::useDesktopFolders(bool use) {
    state_->desktop = use;
}

bool PersonalFolders::usesDesktopFolders() const {
    return state_->desktop;
}

} // namespace platform
