// harrowmere-contact-sheet MANIFEST: writes contact-sheet.png and index.html beside a tour's
// manifest, from the pictures it lists.
#include "tools/contact-sheet/ContactSheet.h"
#include "tools/contact-sheet/Manifest.h"
#include "tools/contact-sheet/SheetPage.h"

#include <iostream>

// Ends with 0 when both files are written, 1 when a step fails and 2 when the arguments are wrong.
int main(int argc, char** argv) {
    using namespace harrowmere::contactsheet;
    if (argc != 2) {
        std::cerr << "usage: harrowmere-contact-sheet MANIFEST\n";
        return 2;
    }
    std::string problem;
    const auto manifest = readManifest(argv[1], problem);
    // Stops at the first failure, so the manifest is not used unless it was read, and the page is
    // not written if the sheet failed.
    if (!manifest || !writeContactSheet(*manifest, manifest->folder / "contact-sheet.png", problem) ||
        !writeSheetPage(*manifest, manifest->folder / "index.html", problem)) {
        std::cerr << "harrowmere-contact-sheet: " << problem << "\n";
        return 1;
    }
    return 0;
}
