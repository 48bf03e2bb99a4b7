/*
 * Writes a manifest as one HTML page, with a figure for each shot. Titles and reasons pass through
 * HTML escaping and picture paths through percent-encoding before they enter the markup. The
 * addresses are relative, so the page must lie in the manifest's folder, with the contact sheet
 * beside it.
 */
#include "tools/contact-sheet/SheetPage.h"

#include <fstream>

namespace harrowmere::contactsheet {

namespace {

std::string escaped(const std::string& text) {
    std::string result;
    for (const char c : text) {
        // Each character is replaced once, so the "&" of an added entity is not escaped again. The
        // quote matters because titles also stand inside an attribute.
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// A picture's address in the page: each path component percent-encoded but for the characters
// that need none.
std::string addressOf(const std::filesystem::path& picture) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string address;
    // Unsigned, since a negative char would give a negative index into the digits.
    for (const unsigned char c : picture.generic_string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '/';
        if (plain) {
            address += static_cast<char>(c);
        } else {
            address += '%';
            // High half first: a space is 0x20 and becomes "%20". Characters outside ASCII are
            // encoded byte by byte.
            address += digits[c >> 4];
            address += digits[c & 15];
        }
    }
    return address;
}

} // namespace

bool writeSheetPage(const Manifest& manifest, const std::filesystem::path& output, std::string& problem) {
    // Not checked here: a stream that failed to open ignores the writes and is still in error at
    // the end.
    std::ofstream page(output, std::ios::binary | std::ios::trunc);
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Harrowmere demo tour</title>\n<style>\n"
            "body { font-family: sans-serif; background: #1f2129; color: #eeeef2; margin: 2em; }\n"
            "main { display: flex; flex-wrap: wrap; gap: 2em; }\n"
            "figure { margin: 0; width: 375px; }\n"
            "img { width: 375px; border: 1px solid #444; }\n"
            ".failed { height: 200px; background: #8c8c94; padding: 1em; box-sizing: border-box; }\n"
            "</style>\n</head>\n<body>\n<h1>Harrowmere demo tour</h1>\n"
            "<p><a href=\"contact-sheet.png\">Contact sheet</a></p>\n<main>\n";
    for (const Shot& shot : manifest.shots) {
        page << "<figure>\n";
        if (shot.failure.empty()) {
            page << "<img src=\"" << addressOf(shot.picture) << "\" alt=\"" << escaped(shot.title) << "\">\n";
        } else {
            page << "<div class=\"failed\">Not shown: " << escaped(shot.failure) << "</div>\n";
        }
        page << "<figcaption>" << escaped(shot.title) << "</figcaption>\n</figure>\n";
    }
    page << "</main>\n</body>\n</html>\n";
    // Closing flushes what is buffered, so the check after it also sees a disk that filled up at
    // the last moment.
    page.close();
    if (!page) {
        problem = "cannot write " + output.string();
        return false;
    }
    return true;
}

} // namespace harrowmere::contactsheet
