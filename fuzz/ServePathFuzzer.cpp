// Paths a client of the configuration service asks for, opened below a served folder that holds
// links in and out of it: whatever the path, and by either way of resolving it, what opens is a
// file or folder of the served folder, never one outside it. The first byte picks the way.

#include "fuzz/FuzzProcess.h"
#include "tools/serve/FileBeneath.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

struct Tree {
    int folder = -1;
    // Device and inode of everything below the served folder, itself included.
    std::set<std::pair<dev_t, ino_t>> inside;
};

std::pair<dev_t, ino_t> identityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

// served/ holds a file, a folder with a file, and links to each, to the folder itself and
// beyond it; outside/ beside it holds what no path may reach.
Tree makeTree() {
    const fs::path root = fuzzing::fuzzHome() / "tree";
    const fs::path served = root / "served";
    const fs::path outside = root / "outside";
    fs::create_directories(served / "apps");
    fs::create_directories(outside / "deeper");
    std::ofstream(served / "apps" / "A.json") << "{}";
    std::ofstream(served / "page.html") << "<p>";
    std::ofstream(outside / "secret") << "secret";
    std::ofstream(outside / "deeper" / "secret") << "secret";
    fs::create_symlink("apps/A.json", served / "in-file");
    fs::create_symlink("apps", served / "in-folder");
    fs::create_symlink("..", served / "apps" / "up");
    fs::create_symlink("../outside/secret", served / "out-file");
    fs::create_symlink("../outside", served / "out-folder");
    fs::create_symlink(outside / "secret", served / "absolute");
    fs::create_symlink("/", served / "root");
    fs::create_symlink("loop", served / "loop");

    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(served)) {
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) == 0 && !S_ISLNK(status.st_mode)) {
            tree.inside.insert(identityOf(status));
        }
    }
    struct stat status {};
    ::stat(served.c_str(), &status);
    tree.inside.insert(identityOf(status));
    tree.folder = ::open(served.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tree.folder < 0) {
        std::abort();
    }
    return tree;
}

const Tree& tree() {
    static const Tree made = makeTree();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::prepareProcess();
    tree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto resolution = data[0] % 2 == 0 ? harrowmere::serve::BeneathResolution::kernel
                                             : harrowmere::serve::BeneathResolution::byHand;
    const std::string_view path(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto opened = harrowmere::serve::openBeneath(tree().folder, path, resolution);
    if (!opened.file.isOpen()) {
        return 0;
    }
    struct stat status {};
    if (::fstat(opened.file.get(), &status) != 0 || !tree().inside.contains(identityOf(status))) {
        std::abort();
    }
    return 0;
}
