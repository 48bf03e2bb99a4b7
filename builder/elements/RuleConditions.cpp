/*
 * Decides whether the conditions of a rule hold for the current global variables. A list is walked
 * condition by condition; each one is either passed over or judged by looking up its variable and
 * comparing that with the condition's value in the way its type asks. Nothing is cached, so an
 * answer reflects the variables at the moment of the call.
 */
#include "builder/elements/RuleConditions.h"

#include "platform/core/Numbers.h"
#include "runtime/VelkApplication.h"

#include <compare>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace harrowmere {
namespace {

enum class Comparison { equal, less, greater };

// An absent operator equals none of the texts and so ends as no comparison, just like an unknown
// one.
std::optional<Comparison> comparisonNamed(const std::optional<std::string>& conditional) {
    if (conditional == "==") {
        return Comparison::equal;
    }
    if (conditional == "<") {
        return Comparison::less;
    }
    if (conditional == ">") {
        return Comparison::greater;
    }
    return std::nullopt;
}

// Brings text to Unicode composed form (NFC), so that "e" followed by a combining acute accent
// matches the single letter "é". If ICU reports a failure, the text is used as it came.
std::string composed(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = icu::Normalizer2::getNFCInstance(status);
    const auto unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (U_FAILURE(status) || normalizer == nullptr) {
        return std::string(text);
    }
    const auto normalized = normalizer->normalize(unicode, status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    std::string result;
    normalized.toUTF8String(result);
    return result;
}

// The variable is the left operand: with the variable at "3", "<" and the value "5" hold. The type
// matters: "10" is less than "9" as "string" but not as "double".
bool compares(Comparison comparison, const std::optional<std::string>& value, std::string_view type,
              std::string_view name) {
    const auto variable = globalVariableText(name);
    if (!value || !variable) {
        return false;
    }
    if (type == "boolean") {
        // Booleans are matched as exact texts, so "true" and "TRUE" differ, and "<" or ">" does
        // not hold.
        return comparison == Comparison::equal && *variable == *value;
    }
    if (type == "string") {
        const int order = compareTexts(*variable, *value);
        return comparison == Comparison::equal  ? order == 0
               : comparison == Comparison::less ? order < 0
                                                : order > 0;
    }
    if (type == "double") {
        const auto left = platform::decimalNumber(*variable);
        const auto right = platform::decimalNumber(*value);
        // A side that is not a number makes the condition fail, whichever operator is used.
        if (!left || !right) {
            return false;
        }
        return comparison == Comparison::equal  ? *left == *right
               : comparison == Comparison::less ? *left < *right
                                                : *left > *right;
    }
    return false;
}

// Nothing for a condition that is passed over; otherwise whether it holds.
std::optional<bool> conditionHolds(const platform::Json& condition) {
    const auto type = platform::jsonText(condition, "globalType");
    const auto name = platform::jsonText(condition, "var");
    if (!type || !name) {
        return std::nullopt;
    }
    const auto comparison = comparisonNamed(platform::jsonText(condition, "conditional"));
    return comparison && compares(*comparison, platform::jsonText(condition, "value"), *type, *name);
}

} // namespace

std::optional<std::string> globalVariableText(std::string_view name) {
    const auto& variables = VelkApplication::shared()->globalVariables;
    const auto* entry = platform::jsonObject(variables, name);
    return entry != nullptr ? platform::jsonText(*entry, "value") : std::nullopt;
}

bool allConditionsHold(const platform::Json& conditions) {
    // Becomes true once a condition has been judged and held, which keeps an empty or wholly
    // passed-over list from counting as fulfilled.
    bool held = false;
    for (const auto& condition : conditions) {
        const auto holds = conditionHolds(condition);
        if (!holds) {
            continue;
        }
        if (!*holds) {
            return false;
        }
        held = true;
    }
    return held;
}

bool anyConditionHolds(const platform::Json& conditions) {
    for (const auto& condition : conditions) {
        // A passed-over condition counts as not holding here, so it cannot fulfil the list.
        if (conditionHolds(condition).value_or(false)) {
            return true;
        }
    }
    return false;
}

int compareTexts(std::string_view left, std::string_view right) {
    // The byte order of UTF-8 is also code point order, so a plain string comparison is enough
    // after composing.
    const int order = composed(left).compare(composed(right));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace harrowmere
