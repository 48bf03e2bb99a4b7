#pragma once

#include <string>

namespace harrowmere::program {

class ProgramSession;

// What a person does to move around: each answers whether there was something to tap.

// Taps the topmost back button shown.
bool tapBackButton(ProgramSession& session);
// Taps the shown tab of that title.
bool tapTab(ProgramSession& session, const std::string& title);

} // namespace harrowmere::program
