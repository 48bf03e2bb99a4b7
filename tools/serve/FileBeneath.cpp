/*
 * Opens a path for reading without letting it lead out of a given folder, even through symbolic
 * links. The path is checked and split first, then resolved by the kernel in one call where
 * openat2 can be used. Otherwise it is walked by hand, one component at a time, with an open
 * descriptor for each folder on the way. Failures come back as errno values, with EXDEV for a path
 * that would leave the folder.
 */
#include "tools/serve/FileBeneath.h"

#include <array>
#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <linux/openat2.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <vector>

namespace harrowmere::serve {
namespace {

// O_NONBLOCK keeps the open of a named pipe from waiting for a writer.
constexpr int openFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// As the kernel allows while resolving one path.
constexpr int mostLinks = 40;

// The components of `path`, without empty and "." ones.
std::deque<std::string> componentsOf(std::string_view path) {
    std::deque<std::string> components;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view component = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (!component.empty() && component != ".") {
            components.emplace_back(component);
        }
    }
    return components;
}

OpenedBeneath failed(int error) {
    return {FileDescriptor(), error};
}

OpenedBeneath byKernel(int folder, const std::string& relative) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(openFlags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const auto descriptor = ::syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
    if (descriptor < 0) {
        return failed(errno);
    }
    return {FileDescriptor(static_cast<int>(descriptor)), 0};
}

// The target of the link `name` in `directory`.
std::optional<std::string> linkTarget(int directory, const std::string& name) {
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlinkat(directory, name.c_str(), target.data(), target.size());
    // readlinkat adds no terminator and cuts a long target silently, so a full buffer counts as a
    // failure.
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
        return std::nullopt;
    }
    return std::string(target.data(), static_cast<std::size_t>(length));
}

OpenedBeneath byHand(int folder, std::deque<std::string> components) {
    // The folders walked through, below `folder`; ".." in a link goes back up them.
    std::vector<FileDescriptor> walked;
    int links = 0;
    const auto current = [&] { return walked.empty() ? folder : walked.back().get(); };
    while (!components.empty()) {
        const std::string name = std::move(components.front());
        components.pop_front();
        if (name == "..") {
            // Going up means dropping the last descriptor, not opening "..", so the walk cannot
            // climb above the starting folder. With "apps/link" pointing to "../notes.txt", it
            // drops "apps" and opens "notes.txt" in the folder itself.
            if (walked.empty()) {
                return failed(EXDEV);
            }
            walked.pop_back();
            continue;
        }
        const bool last = components.empty();
        // O_NOFOLLOW fails on a link, which is then read and followed here, below the folder.
        FileDescriptor opened(::openat(current(), name.c_str(),
                                       (last ? openFlags : O_PATH | O_DIRECTORY | O_CLOEXEC) | O_NOFOLLOW));
        if (opened.isOpen()) {
            if (last) {
                return {std::move(opened), 0};
            }
            walked.push_back(std::move(opened));
            continue;
        }
        // Kept now, because the calls below can change errno.
        const int error = errno;
        struct stat info {};
        // A link shows itself as ELOOP when opened as the last component and as ENOTDIR when
        // opened as a folder. ENOTDIR also comes from a plain file, so the type is looked up.
        if ((error != ELOOP && error != ENOTDIR) ||
            ::fstatat(current(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode)) {
            return failed(error);
        }
        const auto target = linkTarget(current(), name);
        if (!target) {
            return failed(errno != 0 ? errno : ENAMETOOLONG);
        }
        // Refused even if it points back into the folder, as RESOLVE_BENEATH does.
        if (target->starts_with('/')) {
            return failed(EXDEV);
        }
        // Ends links that lead to each other in a circle.
        if (++links > mostLinks) {
            return failed(ELOOP);
        }
        auto followed = componentsOf(*target);
        // The target takes the link's place in front of what is left, so "link/c" with a link to
        // "a/b" goes on as "a/b/c".
        components.insert(components.begin(), std::make_move_iterator(followed.begin()),
                          std::make_move_iterator(followed.end()));
    }
    // The path ended on a folder: the folder itself, or one that a last link names.
    FileDescriptor itself(::openat(current(), ".", openFlags));
    return itself.isOpen() ? OpenedBeneath{std::move(itself), 0} : failed(errno);
}

} // namespace

OpenedBeneath openBeneath(int folder, std::string_view relative, BeneathResolution resolution) {
    // The system calls take C strings and would stop at the null, opening another path than the
    // one asked for.
    if (relative.find('\0') != std::string_view::npos) {
        return failed(EINVAL);
    }
    if (relative.size() >= PATH_MAX) {
        return failed(ENAMETOOLONG);
    }
    auto components = componentsOf(relative);
    for (const auto& component : components) {
        // Refused in the requested path even where it would stay inside, as in
        // "apps/../notes.txt". Only links may go up.
        if (component == "..") {
            return failed(EXDEV);
        }
    }
    if (resolution == BeneathResolution::kernel) {
        std::string joined;
        for (const auto& component : components) {
            // Joining the components again also drops leading slashes, so "/apps//ONE.json" is
            // opened as "apps/ONE.json".
            joined += (joined.empty() ? "" : "/") + component;
        }
        auto opened = byKernel(folder, joined.empty() ? "." : joined);
        // ENOSYS means a kernel without openat2, and a sandbox's system call filter may answer
        // EPERM. Any other result is final.
        if (opened.error != ENOSYS && opened.error != EPERM) {
            return opened;
        }
    }
    return byHand(folder, std::move(components));
}

} // namespace harrowmere::serve
