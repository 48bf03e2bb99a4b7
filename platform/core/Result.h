#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

// The family an error's code belongs to: a code means something only within its family.
enum class ErrorDomain {
    // A failure told by its text alone.
    general,
    // The platform's file error codes (`fileErrorCode`).
    file,
    // The kinds of failed request (`net::HttpErrorKind`).
    http,
    // The kinds of failed geocoding (`kits::GeocodingErrorKind`).
    geocoding,
    // The forecast client's own failures (`VelkWeatherManagerError`).
    weather,
};

// The family of a code enumeration, declared beside the enumeration:
//   template <> inline constexpr ErrorDomain errorDomainOf<HttpErrorKind> = ErrorDomain::http;
template <class Code> inline constexpr ErrorDomain errorDomainOf = ErrorDomain::general;

// The enumerations whose values are an error's code.
template <class Code>
concept ErrorCode = std::is_enum_v<Code>;

// An expected failure: a text a person can read and, where code acts on the kind of failure, a
// code of its family. Made from a text alone it is a general failure:
//   return Error{"The file could not be read."};
class Error {
public:
    explicit Error(std::string message) : message_(std::move(message)) {}
    explicit Error(const char* message) : message_(message) {}
    Error(ErrorDomain domain, int code, std::string message)
        : domain_(domain), code_(code), message_(std::move(message)) {}
    template <ErrorCode Code>
    Error(Code code, std::string message)
        : Error(errorDomainOf<Code>, static_cast<int>(code), std::move(message)) {}

    const std::string& message() const { return message_; }
    ErrorDomain domain() const { return domain_; }
    int code() const { return code_; }

    // Whether this is the failure of that code, in the code's family.
    template <ErrorCode Code> bool is(Code code) const {
        return domain_ == errorDomainOf<Code> && code_ == static_cast<int>(code);
    }
    bool is(ErrorDomain domain, int code) const { return domain_ == domain && code_ == code; }

    // The code as its enumeration; nothing for an error of another family.
    template <ErrorCode Code> std::optional<Code> codeAs() const {
        return domain_ == errorDomainOf<Code> ? std::optional<Code>(static_cast<Code>(code_)) : std::nullopt;
    }

private:
    ErrorDomain domain_ = ErrorDomain::general;
    int code_ = 0;
    std::string message_;
};

// A value, or the Error that kept it from being made. Return either directly:
//   return value;   return Error{"The file could not be read."};
// Pass a failure on with TRY.
template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // Only when !ok().
    const Error& error() const& { return std::get<1>(state_); }
    Error&& error() && { return std::get<1>(std::move(state_)); }

private:
    std::variant<T, Error> state_;
};

// Success with nothing to give, or the Error. `return {};` succeeds.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    void value() const {}

    // Only when !ok().
    const Error& error() const& { return *error_; }
    Error&& error() && { return *std::move(error_); }

private:
    std::optional<Error> error_;
};

} // namespace platform

// Evaluates a Result: a failure returns its Error from the enclosing function (which returns a
// Result of any kind), a success gives its value.
//   const Json settings = TRY(parseJson(text));
#define TRY(expression)                                                                                      \
    __extension__({                                                                                          \
        auto tryResult_ = (expression);                                                                      \
        if (!tryResult_.ok()) {                                                                              \
            return std::move(tryResult_).error();                                                            \
        }                                                                                                    \
        std::move(tryResult_).value();                                                                       \
    })
