#pragma once

#include <functional>

namespace testsupport {

// Runs `body` with no process state installed: the test's own ends first and a fresh one is
// installed after, for the tests of the process state itself.
void withoutTestState(const std::function<void()>& body);

} // namespace testsupport
