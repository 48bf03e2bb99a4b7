/*
 * Checks and writes UTF-8 by the ranges of its lead and continuation bytes. The two functions
 * share no state; what appendUtf8 adds is a complete sequence that isValidUtf8 accepts.
 */
#include "platform/core/Utf8.h"

#include <cstddef>

namespace platform {

// Takes one sequence per round: the lead byte gives the length and the bounds of the second byte.
// Empty input is valid.
bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The bounds of the first continuation byte rule out overlong forms, surrogates and
        // values above U+10FFFF (the table of well-formed sequences of the Unicode standard).
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) {
                // E0 A0 80 is U+0800, the first code point that needs three bytes.
                low = 0xA0;
            } else if (lead == 0xED) {
                // ED 9F BF is U+D7FF, the last one before the surrogates.
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) {
                // F0 90 80 80 is U+10000, the first one that needs four bytes.
                low = 0x90;
            } else if (lead == 0xF4) {
                // F4 8F BF BF is U+10FFFF.
                high = 0x8F;
            }
        } else {
            return false;
        }
        // Must come before the loop below, which reads up to i + length - 1. The subtraction
        // cannot wrap, as i is less than the size.
        if (bytes.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (next < min || next > max) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

void appendUtf8(std::string& text, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        // Replaced before the length is chosen, so it goes out as the three bytes EF BF BD.
        codePoint = 0xFFFD;
    }
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // U+00E9: the upper bits 3 give C3, the lower six bits 0x29 give A9.
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // U+20AC is cut into 2, 0x02 and 0x2C, which gives E2 82 AC.
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // U+1F600 is cut into 0, 0x1F, 0x18 and 0, which gives F0 9F 98 80.
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace platform
