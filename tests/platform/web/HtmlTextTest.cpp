#include "platform/web/HtmlText.h"

#include "platform/core/Utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace platform::web {
namespace {

struct Case {
    const char* what;
    std::string html;
    std::string title;
    std::string body;
};

TEST(HtmlTextTest, ReadsTitleAndVisibleTextAsABrowserShowsThem) {
    const Case cases[] = {
        {"document",
         "<!DOCTYPE html><html><head><title> Hello \n &amp; welcome </title></head>"
         "<body><h1>Head</h1><p>One</p><p>Two <b>bold</b>\n   text</p></body></html>",
         "Hello & welcome", "Head\nOne\nTwo bold text"},
        {"scripts and styles", "<script>var a = '<p>no</p>';</script><style>p { color: red }</style>Shown",
         "", "Shown"},
        {"end tag in any case", "<SCRIPT type=x>hidden</ScRiPt >after", "", "after"},
        {"end tag must name the element", "<script>a = '</scripts>';</script>x", "", "x"},
        {"comments and processing", "a<!-- <p>hidden</p> -->b<?xml x?>c", "", "abc"},
        {"line breaks and blocks", "a<br>b<div>c</div>d<br/><br>e", "", "a\nb\nc\nd\n\ne"},
        {"table cells", "<table><tr><td>x</td><td>y</td></tr><tr><th>z</th></tr></table>", "", "x y\nz"},
        {"a < that begins no tag", "1 < 2 and 3 <4 </ 5", "", "1 < 2 and 3 <4 </ 5"},
        {"quoted > in attributes", "<a title='x>y' href=\"b>c\">link</a>", "", "link"},
        {"only the first title", "<title>First</title><title>Second</title>body", "First", "body"},
        {"entities", "&lt;tag&gt; &#65;&#x42;&#X43;&#x1F600; &#233 &bogus; &amp &Eacute;&eacute;", "",
         "<tag> ABC\xF0\x9F\x98\x80 \xC3\xA9 &bogus; &amp \xC3\x89\xC3\xA9"},
        {"non-breaking space is not collapsed", "a&nbsp;&nbsp;b", "",
         "a\xC2\xA0\xC2\xA0"
         "b"},
        {"numbers that name no character", "&#0;&#xD800;&#99999999999999999999;&#x110000;", "",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"nul bytes dropped", std::string("a\0b", 3), "", "ab"},
    };
    for (const Case& c : cases) {
        const PageText text = pageTextOfHtml(c.html);
        EXPECT_EQ(text.title, c.title) << c.what;
        EXPECT_EQ(text.body, c.body) << c.what;
    }
}

TEST(HtmlTextTest, UnfinishedMarkupEndsAtTheEndOfTheInput) {
    const Case cases[] = {
        {"comment", "text<!-- never closed <p>x</p>", "", "text"},
        {"script", "text<script>never closed", "", "text"},
        {"tag", "text<a href='unterminated>more", "", "text"},
        {"declaration", "text<!DOCTYPE", "", "text"},
        {"title", "text<title>no end", "no end", "text"},
        {"end tag", "text</p", "", "text"},
        {"reference", "text&#x", "", "text&#x"},
    };
    for (const Case& c : cases) {
        const PageText text = pageTextOfHtml(c.html);
        EXPECT_EQ(text.title, c.title) << c.what;
        EXPECT_EQ(text.body, c.body) << c.what;
    }
}

TEST(HtmlTextTest, HugeInputIsCutAtTheLimitsOnACharacterBoundary) {
    std::string html = "<title>";
    for (int i = 0; i < 5000; ++i) {
        html += "\xC3\xA9";
    }
    html += "</title>";
    for (int i = 0; i < 400000; ++i) {
        html += "<div>\xC3\xA9</div>";
    }
    const PageText text = pageTextOfHtml(html);
    EXPECT_LE(text.title.size(), maximumTitleBytes);
    EXPECT_GT(text.title.size(), maximumTitleBytes - 4);
    EXPECT_LE(text.body.size(), maximumBodyBytes);
    EXPECT_GT(text.body.size(), maximumBodyBytes - 4);
    EXPECT_TRUE(isValidUtf8(text.title));
    EXPECT_TRUE(isValidUtf8(text.body));
}

TEST(HtmlTextTest, StrayBytesCountTowardsTheLimit) {
    const std::string html(3 * maximumBodyBytes, '\x80');
    EXPECT_LE(pageTextOfHtml(html).body.size(), maximumBodyBytes);
}

TEST(HtmlTextTest, DeeplyNestedAndRepeatedMarkupIsReadWithoutRecursion) {
    std::string html;
    for (int i = 0; i < 200000; ++i) {
        html += "<span><b>";
    }
    html += "deep";
    for (int i = 0; i < 200000; ++i) {
        html += "<!---->&";
    }
    const PageText text = pageTextOfHtml(html);
    EXPECT_EQ(text.body.substr(0, 5), "deep&");
}

} // namespace
} // namespace platform::web
