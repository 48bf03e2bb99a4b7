#include "platform/core/LocaleNumber.h"

#include "platform/core/Locale.h"

#include <memory>
#include <string>
#include <unicode/unum.h>
#include <unicode/ustring.h>
#include <vector>

namespace platform {
namespace {

struct NumberFormatCloser {
    void operator()(UNumberFormat* format) const { unum_close(format); }
};

// Opening an ICU formatter costs far more than a parse, and configurations read many numbers;
// one formatter per thread is kept until the locale setting changes.
UNumberFormat* decimalFormatForCurrentLocale() {
    thread_local std::string cachedLocale;
    thread_local std::unique_ptr<UNumberFormat, NumberFormatCloser> cachedFormat;
    const std::string locale = currentLocaleIdentifier();
    if (cachedFormat && cachedLocale == locale) {
        return cachedFormat.get();
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UNumberFormat, NumberFormatCloser> format(
        unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // The formatter without a style does not group digits, so it does not read grouping either.
    unum_setAttribute(format.get(), UNUM_GROUPING_USED, 0);
    cachedFormat = std::move(format);
    cachedLocale = locale;
    return cachedFormat.get();
}

} // namespace

std::optional<double> localeNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    std::vector<UChar> characters(static_cast<std::size_t>(length) + 1);
    status = U_ZERO_ERROR;
    u_strFromUTF8(characters.data(), static_cast<int32_t>(characters.size()), nullptr, text.data(),
                  static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }

    UNumberFormat* format = decimalFormatForCurrentLocale();
    if (format == nullptr) {
        return std::nullopt;
    }
    int32_t position = 0;
    const double value = unum_parseDouble(format, characters.data(), length, &position, &status);
    if (U_FAILURE(status) || position != length) {
        return std::nullopt;
    }
    return value;
}

} // namespace platform
