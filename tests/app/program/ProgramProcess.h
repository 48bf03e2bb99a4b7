#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace harrowmere::program::fixtures {

struct ProgramOutcome {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
};

// Runs the built harrowmere (or a copy of it at `program`) with the arguments (and what it
// reads on standard input) in `workFolder`, with a fresh home there, and waits for it to end.
// `environment` ("NAME=value ...") is added to the test's own; the sound driver is SDL's dummy
// one unless it names another.
ProgramOutcome runHarrowmere(const std::vector<std::string>& arguments,
                             const std::filesystem::path& workFolder, const std::string& standardInput = {},
                             const std::string& environment = {},
                             const std::filesystem::path& program = HARROWMERE_PROGRAM);

// The same without --home: the run takes the machine's default home, which the environment
// must point at a folder of the test's own (XDG_DATA_HOME).
ProgramOutcome runHarrowmereInDefaultHome(const std::vector<std::string>& arguments,
                                          const std::filesystem::path& workFolder,
                                          const std::string& standardInput, const std::string& environment);

// A headless run of the configuration at `dataURL`, driven by the script it reads on standard
// input; `arguments` are added to the run's own.
ProgramOutcome runScript(const std::string& dataURL, const std::filesystem::path& workFolder,
                         const std::string& script, const std::vector<std::string>& arguments = {},
                         const std::string& environment = {});

// Whether one line of the text holds every fragment, in order.
bool hasLineWith(const std::string& text, std::initializer_list<std::string_view> fragments);

// A test that runs the program in a new work folder of its own, removed when the test ends.
class WorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path work;
};

} // namespace harrowmere::program::fixtures
