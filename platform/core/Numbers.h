#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The readers and the writer of numbers in text that the system's settings use.

// The whole text is one number as strtod reads it in the C locale: an optional sign, digits
// with a point and an exponent, a hexadecimal floating form, "inf", "infinity" or "nan" in
// any case. Non-ASCII text, white space anywhere, a decimal comma or anything after the
// number give nothing.
std::optional<double> decimalNumber(std::string_view text);

// The platform's lenient reading: leading white space is skipped, the longest decimal number
// at the start is taken (a point as decimal separator, whatever the locale) and the rest is
// ignored; 0 when the text does not begin with a number.
double leadingDecimalNumber(std::string_view text);

// An optional "+" or "-" and base-ten digits, nothing else, within the signed 64-bit range.
std::optional<std::int64_t> wholeNumber(std::string_view text);

// "nan", "inf" or "-inf"; otherwise printf's "%.15g" in the C locale with ".0" appended when
// that has neither a point nor an exponent: 3 gives "3.0", 1e15 gives "1e+15".
std::string numberText(double value);

} // namespace platform
