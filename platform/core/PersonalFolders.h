#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

// Where the pictures and downloaded files that a person keeps go. A window run that is the
// person's own (the machine's default home) uses the desktop's folders: a folder named after
// the program in the desktop's Pictures folder, and the desktop's Downloads folder (the XDG
// user folders). Every other run, and every test, keeps Pictures/ and Downloads/ of the
// application's home, so that no run touches a person's own folders unasked. Callable from any
// thread.
class PersonalFolders {
public:
    static PersonalFolders& shared();

    std::filesystem::path pictures() const;
    std::filesystem::path downloads() const;

    // The program's own run asks for the desktop's folders once it knows it is a window run
    // with the default home; false (tests) goes back to the home's.
    void useDesktopFolders(bool use);
    bool usesDesktopFolders() const;

private:
    PersonalFolders();
    ~PersonalFolders();
    // Made and ended by the process state.
    friend class ProcessState;
    struct State;
    std::unique_ptr<State> state_;
};

// The user folder that $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs) names
// under `key` ("XDG_PICTURES_DIR"), "$HOME/" standing for the home folder; nothing when the file
// does not name it, or names the home folder itself, which the desktop takes for "no such folder".
std::optional<std::filesystem::path> xdgUserFolder(std::string_view key);

} // namespace platform
