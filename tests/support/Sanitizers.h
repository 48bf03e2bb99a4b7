#pragma once

namespace testsupport {

// Whether this test program runs under AddressSanitizer, which makes every process several
// times heavier and holds memory of its own.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#elif defined(__has_feature)
inline constexpr bool sanitized = __has_feature(address_sanitizer);
#else
inline constexpr bool sanitized = false;
#endif

} // namespace testsupport
