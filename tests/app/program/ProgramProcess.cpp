/*
 * Runs the program through the shell, waits for it and gathers its exit code and both output
 * streams. The public run functions all end in run, which passes the streams through files with
 * fixed names in the work folder, so runs that overlap need separate folders. WorkFolderTest
 * provides such a folder for a test, and hasLineWith searches the text that comes back.
 */
#include "tests/app/program/ProgramProcess.h"

#include "platform/core/FileContents.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace harrowmere::program::fixtures {
namespace {

// Single quotes keep the shell from expanding anything. A quote inside the text closes the string,
// adds an escaped quote and opens it again: it's becomes 'it'\''s'. Empty text becomes '', so an
// empty argument is still passed on.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A file that cannot be read counts as empty output, so callers should look at the exit code as
// well.
std::string contentsOf(const std::filesystem::path& file) {
    return platform::readFileContents(file).value_or("");
}

// The work folder must exist and be an absolute path, since the shell changes into it before it
// opens the stream files. The environment goes in unquoted so that the shell reads it as
// assignments; a value with spaces needs quotes from the caller.
ProgramOutcome run(const std::vector<std::string>& arguments, const std::filesystem::path& workFolder,
                   const std::string& standardInput, const std::string& environment,
                   const std::filesystem::path& program, bool freshHome) {
    const auto input = workFolder / "stdin.txt";
    const auto output = workFolder / "stdout.txt";
    const auto errors = workFolder / "stderr.txt";
    // The temporary stream closes at the end of this statement, so the input is written out before
    // the shell opens the file.
    std::ofstream(input, std::ios::binary) << standardInput;
    // No run reaches the desktop's real sound devices, where a recording would hear the
    // microphone: SDL's dummy driver, unless the test's own environment, set after it, names another.
    std::string command = "cd " + shellQuoted(workFolder.string()) + " && SDL_AUDIODRIVER=dummy " +
                          environment + " " + shellQuoted(program.string());
    if (freshHome) {
        command += " --home " + shellQuoted((workFolder / "home").string());
    }
    for (const auto& argument : arguments) {
        command += " " + shellQuoted(argument);
    }
    command += " < " + shellQuoted(input.string()) + " > " + shellQuoted(output.string()) + " 2> " +
               shellQuoted(errors.string());
    const int status = std::system(command.c_str());
    ProgramOutcome outcome;
    // An ending that is not a normal exit gives -1, which no exit code can equal.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.standardOutput = contentsOf(output);
    outcome.standardError = contentsOf(errors);
    return outcome;
}

} // namespace

ProgramOutcome runHarrowmere(const std::vector<std::string>& arguments,
                             const std::filesystem::path& workFolder, const std::string& standardInput,
                             const std::string& environment, const std::filesystem::path& program) {
    return run(arguments, workFolder, standardInput, environment, program, true);
}

ProgramOutcome runHarrowmereInDefaultHome(const std::vector<std::string>& arguments,
                                          const std::filesystem::path& workFolder,
                                          const std::string& standardInput, const std::string& environment) {
    return run(arguments, workFolder, standardInput, environment, HARROWMERE_PROGRAM, false);
}

ProgramOutcome runScript(const std::string& dataURL, const std::filesystem::path& workFolder,
                         const std::string& script, const std::vector<std::string>& arguments,
                         const std::string& environment) {
    std::vector<std::string> all{"--headless", "--data-url", dataURL, "--script", "-"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runHarrowmere(all, workFolder, script, environment);
}

bool hasLineWith(const std::string& text, std::initializer_list<std::string_view> fragments) {
    for (std::size_t start = 0; start < text.size();) {
        // The last line may lack a newline; min then ends it at the end of the text. Empty text
        // has no lines and gives false.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        std::size_t at = 0;
        bool all = true;
        for (const auto fragment : fragments) {
            at = line.find(fragment, at);
            if (at == std::string_view::npos) {
                all = false;
                break;
            }
            // The search goes on behind the fragment just found, so fragments cannot overlap: "ab"
            // then "bc" does not match "abc".
            at += fragment.size();
        }
        if (all) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

void WorkFolderTest::SetUp() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id separates test processes that run at the same time. Tests of one suite in one
    // process get the same path, so SetUp clears it first.
    work = std::filesystem::temp_directory_path() /
           ("harrowmere-" + std::string(test->test_suite_name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
}

void WorkFolderTest::TearDown() {
    std::filesystem::remove_all(work);
}

} // namespace harrowmere::program::fixtures
