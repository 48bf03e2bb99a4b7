#include "platform/kits/ScriptContext.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using platform::kits::ScriptContext;

TEST(ScriptContextTest, DefinedFunctionsAreCalledByNameAndGiveTheirResultsAsText) {
    ScriptContext context;
    ASSERT_TRUE(context.evaluate("var Answer = function () { return 6 * 7; };").ok());
    const auto result = context.callFunction("Answer");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "42");
}

TEST(ScriptContextTest, ScriptErrorsAndMissingFunctionsAreFailures) {
    ScriptContext context;
    EXPECT_FALSE(context.evaluate("var = ;").ok());
    ASSERT_TRUE(
        context.evaluate("var Thrower = function () { throw new Error('no'); }; var NotOne = 3;").ok());
    for (const char* name : {"Thrower", "NotOne", "Missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(context.callFunction(name));
    }
}

TEST(ScriptContextTest, ContextsMadeTogetherDrawDifferentRandomNumbers) {
    std::set<std::string> draws;
    for (int i = 0; i < 20; ++i) {
        ScriptContext context;
        ASSERT_TRUE(context.evaluate("var Draw = function () { return Math.random(); };").ok());
        draws.insert(*context.callFunction("Draw"));
    }
    EXPECT_EQ(draws.size(), 20U);
}

} // namespace
