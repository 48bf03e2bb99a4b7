#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace testsupport {

// Writes the file, making its folders.
void writeFile(const std::filesystem::path& path, std::string_view contents);
// Every regular file under `folder` by its path relative to it, with its bytes.
std::map<std::string, std::string> filesUnder(const std::filesystem::path& folder);

} // namespace testsupport
