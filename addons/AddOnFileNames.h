#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace harrowmere {

// The workshop's file-name rules.

// Whether `fileName` ends in "." and the lower-cased `extension`; the name itself is compared
// as it is, so "Icon.PNG" has no extension "png" while "Pack.mcpack" has "MCPACK".
bool hasFileExtension(std::string_view extension, std::string_view fileName);
// The listing filter: JSON, PNG and pack archives (but never a pack's own manifest or icon),
// and names without any ".", which are folders.
bool isAddOnListedFile(std::string_view fileName);
// Whether a name taken from outside (a URL's last component) can name an item inside a folder:
// not empty, not "." or "..", no separator.
bool isUsableItemName(std::string_view name);

} // namespace harrowmere
