// Unpacking and packing an add-on-sized archive (50 MB in 2,000 entries) with our zip code and,
// side by side on the same archive and folder, with Debian's unzip and zip.
#include "platform/zip/ZipArchive.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int entryCount = 2000;
// 50,000,000 / 2,000 gives exactly 25,000 bytes per entry, so the entries add up to 50 MB before
// packing.
constexpr std::size_t entryBytes = 50 * 1000 * 1000 / entryCount;

// The process id in the root folder's name keeps two runs at the same time from sharing a tree.
// The constructor must finish the source folder before it packs, because the unpacking benchmarks
// read the archive made here.
struct Workspace {
    fs::path root;
    fs::path source;
    fs::path archive;
    std::vector<fs::path> entries;

    Workspace() {
        root = fs::temp_directory_path() / ("zip-bench-" + std::to_string(::getpid()));
        source = root / "Pack";
        archive = root / "Pack.zip";
        fs::create_directories(source);
        // Texture-like bytes: runs of a few values, so that deflate has work but gains little.
        std::mt19937 random(7);
        std::string bytes(entryBytes, '\0');
        for (int i = 0; i < entryCount; ++i) {
            for (std::size_t b = 0; b < bytes.size(); ++b) {
                // About one byte in sixteen is drawn anew and the others repeat the byte before.
                // Byte 0 has none before it and keeps its own value: zero in the first entry,
                // later the byte left by the previous entry.
                bytes[b] = static_cast<char>(random() % 16 == 0 ? random() : bytes[b > 0 ? b - 1 : 0]);
            }
            // The remainder spreads the files over 20 folders of 100 each: entry 41 becomes
            // textures1/block41.png.
            const fs::path folder = source / ("textures" + std::to_string(i % 20));
            fs::create_directories(folder);
            std::ofstream(folder / ("block" + std::to_string(i) + ".png"), std::ios::binary) << bytes;
        }
        // The iterator does not descend, so packEntries is handed the 20 folders, not the single
        // pictures.
        for (const auto& item : fs::directory_iterator(source)) {
            entries.push_back(item.path());
        }
        if (!platform::zip::packEntries(entries, archive, 6).ok()) {
            std::abort();
        }
    }
    // Runs when the shared object is destroyed at normal exit; std::abort skips it and leaves the
    // folder behind.
    ~Workspace() { fs::remove_all(root); }
};

Workspace& workspace() {
    // Built on the first call. Each benchmark fetches it before its loop, which keeps the setup
    // out of the timings.
    static Workspace shared;
    return shared;
}

void runShell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::abort();
    }
}

void BM_UnpackOurs(benchmark::State& state) {
    auto& work = workspace();
    const fs::path out = work.root / "ours";
    for (auto _ : state) {
        // Clearing the last output lies inside the timed loop, here and in the unzip benchmark
        // alike.
        fs::remove_all(out);
        if (!platform::zip::extractAll(work.archive, out).ok()) {
            state.SkipWithError("unpacking failed");
        }
    }
    fs::remove_all(out);
}

void BM_UnpackDebianUnzip(benchmark::State& state) {
    auto& work = workspace();
    const fs::path out = work.root / "unzip";
    for (auto _ : state) {
        fs::remove_all(out);
        runShell("unzip -qq -o '" + work.archive.string() + "' -d '" + out.string() + "'");
    }
    fs::remove_all(out);
}

void BM_PackOurs(benchmark::State& state) {
    auto& work = workspace();
    const fs::path out = work.root / "ours.zip";
    for (auto _ : state) {
        fs::remove(out);
        if (!platform::zip::packEntries(work.entries, out, static_cast<int>(state.range(0))).ok()) {
            state.SkipWithError("packing failed");
        }
    }
    fs::remove(out);
}

void BM_PackDebianZip(benchmark::State& state) {
    auto& work = workspace();
    const fs::path out = work.root / "zip.zip";
    for (auto _ : state) {
        // An existing archive would be updated by zip instead of written afresh, so it has to go
        // before each pass.
        fs::remove(out);
        // Changing into the folder first makes the stored names relative to it.
        runShell("cd '" + work.source.string() + "' && zip -q -r -" + std::to_string(state.range(0)) + " '" +
                 out.string() + "' .");
    }
    fs::remove(out);
}

BENCHMARK(BM_UnpackOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
// The work happens in a child process, so wall time is what counts here, not this process's CPU
// time.
BENCHMARK(BM_UnpackDebianUnzip)->Unit(benchmark::kMillisecond)->UseRealTime();
// Level 0 is what the export writes; level 6 is zip's default.
BENCHMARK(BM_PackOurs)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PackDebianZip)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
