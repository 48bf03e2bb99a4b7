/*
 * Turns a finished TransferOutcome into the typed result a caller asked for. A failed outcome
 * passes its error through, and a body that cannot be read becomes a decoding error; in both cases
 * the response stays attached, so the caller can still see the status and header fields. Text goes
 * through a choice of charset first: the one the answer names, or else a guess from the bytes.
 */
#include "platform/net/internal/ResponseDecoding.h"

#include "platform/core/JsonParser.h"
#include "platform/core/Utf8.h"
#include "platform/net/HttpHeaders.h"

#include <memory>
#include <unicode/ucnv.h>

namespace platform::net {

namespace {

// `decode` runs on a successful outcome and gives an empty optional for a body it cannot read. It
// may move the body or file out of the outcome, since only the response is used afterwards.
template <class Value, class Decode> HttpResult<Value> decoded(TransferOutcome outcome, Decode decode) {
    if (!outcome.status) {
        return HttpResult<Value>(std::move(outcome.response), std::move(outcome.status).error());
    }
    std::optional<Value> value = decode(outcome);
    if (!value) {
        return HttpResult<Value>(std::move(outcome.response),
                                 httpError::make(HttpErrorKind::cannotDecodeResponse));
    }
    return HttpResult<Value>(std::move(outcome.response), std::move(*value));
}

// Skips the media type and walks the parameters after each ';'. For `text/html; a=b;
// Charset="utf-8"` the first round sees "a=b", the second matches the name without regard to case
// and returns utf-8 without its quotes.
std::optional<std::string> charsetOf(std::string_view contentType) {
    std::string_view rest = contentType;
    while (true) {
        const auto semicolon = rest.find(';');
        if (semicolon == std::string_view::npos) {
            return std::nullopt;
        }
        rest = rest.substr(semicolon + 1);
        const std::string_view parameter = trimmedFieldText(rest.substr(0, rest.find(';')));
        const auto equals = parameter.find('=');
        if (equals != std::string_view::npos &&
            HttpHeaders::namesEqual(trimmedFieldText(parameter.substr(0, equals)), "charset")) {
            return std::string(unquotedFieldText(trimmedFieldText(parameter.substr(equals + 1))));
        }
    }
}

// Cannot fail, as every byte value has a code point: the single byte E9 becomes the two bytes C3
// A9.
std::string latin1ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Each Latin-1 byte is the code point of the same number.
        appendUtf8(text, static_cast<unsigned char>(c));
    }
    return text;
}

struct ConverterDeleter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

std::optional<std::string> convertToUtf8(std::string_view bytes, const std::string& charset) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterDeleter> source(ucnv_open(charset.c_str(), &status));
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // Bytes that are not valid in the charset fail the conversion instead of turning into
    // replacement characters.
    ucnv_setToUCallBack(source.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const std::unique_ptr<UConverter, ConverterDeleter> target(ucnv_open("UTF-8", &status));
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // Four output bytes per input byte, plus four to spare. A result that still did not fit would
    // set a failure status and give nothing rather than cut text.
    std::string text(bytes.size() * 4 + 4, '\0');
    const char* input = bytes.data();
    char* output = text.data();
    // ICU's own pivot buffer is used here, which it permits only when the whole input is flushed
    // in one call. `output` is left behind the last byte written, and the resize below relies on
    // that.
    ucnv_convertEx(target.get(), source.get(), &output, text.data() + text.size(), &input,
                   bytes.data() + bytes.size(), nullptr, nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(output - text.data()));
    return text;
}

} // namespace

std::optional<std::string> textOf(std::string_view body, std::string_view contentType) {
    const auto charset = charsetOf(contentType);
    if (!charset) {
        // The UTF-8 check has to come first, because Latin-1 accepts any bytes and would garble
        // real UTF-8.
        return isValidUtf8(body) ? std::string(body) : latin1ToUtf8(body);
    }
    if (HttpHeaders::namesEqual(*charset, "utf-8") || HttpHeaders::namesEqual(*charset, "utf8")) {
        return isValidUtf8(body) ? std::optional<std::string>(body) : std::nullopt;
    }
    return convertToUtf8(body, *charset);
}

// An empty body is a success here, since the optional then holds an empty string.
HttpResult<std::string> dataResult(TransferOutcome outcome) {
    return decoded<std::string>(std::move(outcome),
                                [](TransferOutcome& done) { return std::optional(std::move(done.body)); });
}

// Written out instead of using decoded(), because an empty body has an error kind of its own and a
// parse failure carries the parser's message.
HttpResult<Json> jsonResult(TransferOutcome outcome) {
    if (!outcome.status) {
        return HttpResult<Json>(std::move(outcome.response), std::move(outcome.status).error());
    }
    if (outcome.body.empty()) {
        return HttpResult<Json>(std::move(outcome.response),
                                httpError::make(HttpErrorKind::zeroByteResource));
    }
    auto parsed = parseJson(outcome.body, JsonTopLevel::fragmentsAllowed);
    if (!parsed) {
        return HttpResult<Json>(std::move(outcome.response),
                                Error{HttpErrorKind::cannotDecodeResponse,
                                      "The response is not valid JSON: " + parsed.error().message()});
    }
    return HttpResult<Json>(std::move(outcome.response), std::move(parsed).value());
}

HttpResult<std::string> textResult(TransferOutcome outcome) {
    return decoded<std::string>(std::move(outcome), [](const TransferOutcome& done) {
        // A missing Content-Type counts as one without a charset, which leads textOf to its guess.
        const std::string contentType =
            done.response ? done.response->headers.value("Content-Type").value_or("") : "";
        return textOf(done.body, contentType);
    });
}

HttpResult<std::filesystem::path> fileResult(TransferOutcome outcome) {
    return decoded<std::filesystem::path>(
        std::move(outcome), [](TransferOutcome& done) { return std::optional(std::move(done.file)); });
}

} // namespace platform::net
