#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// Processes started one by one that begin their work at the same moment: each reads its
// standard input to the end before it starts, and the input ends for all of them when go()
// closes it. Every process still running is waited for when this goes away.
class StartingLine {
public:
    StartingLine();
    ~StartingLine();
    StartingLine(const StartingLine&) = delete;
    StartingLine& operator=(const StartingLine&) = delete;

    // Starts `program` with `arguments` (without the program's own name) and holds it here.
    void start(const std::string& program, const std::vector<std::string>& arguments);
    void go();
    // Each process's exit status in the order started, -1 for one that did not exit by itself.
    std::vector<int> waitForAll();

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
    std::vector<pid_t> processes_;
};

} // namespace testsupport
