#include "platform/web/internal/PrivateXServer.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform::web {
namespace {

// How long the server may take to say which display it took.
constexpr std::chrono::seconds startTimeout{10};
// The descriptor the server writes its display number to.
constexpr int displayDescriptor = 3;

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::filesystem::path onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr && *path != '\0' ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

// One X authority entry that any display matches (family "wild", no address, no number): the
// server takes its cookie, and clients pointed at the file find it for this server.
Result<std::filesystem::path> writeAuthority(const std::filesystem::path& folder) {
    std::array<unsigned char, 16> cookie{};
    if (::getrandom(cookie.data(), cookie.size(), 0) != static_cast<ssize_t>(cookie.size())) {
        return Error{systemError("no random cookie")};
    }
    std::vector<unsigned char> entry;
    const auto field = [&entry](const void* bytes, std::size_t size) {
        entry.push_back(static_cast<unsigned char>(size >> 8));
        entry.push_back(static_cast<unsigned char>(size & 0xff));
        const auto* begin = static_cast<const unsigned char*>(bytes);
        entry.insert(entry.end(), begin, begin + size);
    };
    entry = {0xff, 0xff};
    field("", 0);
    field("", 0);
    static constexpr char name[] = "MIT-MAGIC-COOKIE-1";
    field(name, sizeof name - 1);
    field(cookie.data(), cookie.size());

    const std::filesystem::path file = folder / "Xauthority";
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        return Error{systemError("cannot write " + file.string())};
    }
    const bool written =
        ::write(descriptor, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
    ::close(descriptor);
    if (!written) {
        return Error{"cannot write " + file.string()};
    }
    return file;
}

// The display number the server writes when it is ready, or nothing if it ends or stays
// silent.
std::optional<int> readDisplayNumber(int descriptor) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd wait{descriptor, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        char buffer[32];
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count <= 0) {
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.find('\n') != std::string::npos) {
            break;
        }
    }
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

Result<std::unique_ptr<PrivateXServer>> PrivateXServer::start(const std::filesystem::path& privateFolder) {
    const auto server = onPath("Xvfb");
    if (server.empty()) {
        return Error{"Xvfb is not installed"};
    }
    // setpriv gives the server the parent-death signal, which posix_spawn cannot set.
    const auto setpriv = onPath("setpriv");
    if (setpriv.empty()) {
        return Error{"setpriv is not installed"};
    }
    std::filesystem::path authority = TRY(writeAuthority(privateFolder));
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return Error{systemError("no pipe for Xvfb")};
    }
    // dup2 onto itself would keep close-on-exec.
    if (ends[1] == displayDescriptor) {
        const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, displayDescriptor + 1);
        ::close(ends[1]);
        ends[1] = moved;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], displayDescriptor);
    posix_spawn_file_actions_addclosefrom_np(&actions, displayDescriptor + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const std::string descriptorText = std::to_string(displayDescriptor);
    const std::string authorityText = authority.string();
    std::vector<const char*> arguments{"setpriv",
                                       "--pdeathsig",
                                       "KILL",
                                       "--",
                                       server.c_str(),
                                       "-displayfd",
                                       descriptorText.c_str(),
                                       "-nolisten",
                                       "tcp",
                                       "-auth",
                                       authorityText.c_str(),
                                       "-noreset",
                                       "-screen",
                                       "0",
                                       "1280x1024x24",
                                       nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, setpriv.c_str(), &actions, &attributes,
                                      const_cast<char* const*>(arguments.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        return Error{"Xvfb cannot start: " + std::string(std::strerror(spawned))};
    }
    const auto number = readDisplayNumber(ends[0]);
    ::close(ends[0]);
    if (!number) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return Error{"Xvfb did not start"};
    }
    return std::unique_ptr<PrivateXServer>(
        new PrivateXServer(pid, ":" + std::to_string(*number), std::move(authority)));
}

PrivateXServer::~PrivateXServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

} // namespace platform::web
