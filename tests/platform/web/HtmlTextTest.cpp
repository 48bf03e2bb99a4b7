/*
 * Checks how `pageTextOfHtml` turns raw HTML bytes into a title and a plain-text body. Two tables
 * of cases fix the exact output for complete and for unfinished markup. The remaining tests build
 * large or deeply nested pages in loops, to fix the size limits, the validity of the UTF-8 after a
 * cut and the handling of nesting. The tests share no state, so they can run in any order.
 */
#include "platform/web/HtmlText.h"

#include "platform/core/Utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace platform::web {
namespace {

// One input with its expected texts. `html` is a std::string and not a C string so that an input
// can hold a nul byte: the case with `a\0b` passes the length 3, without which the text would end
// after the a.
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
        {"a < that begins no tag", "1 < 2 and 3 <4 </ 5> 6", "", "1 < 2 and 3 <4 6"},
        {"quoted > in attributes", "<a title='x>y' href=\"b>c\">link</a>", "", "link"},
        {"only the first title", "<title>First</title><title>Second</title>body", "First", "body"},
        {"entities", "&lt;tag&gt; &#65;&#x42;&#X43;&#x1F600; &#233 &bogus; &amp &Eacute;&eacute;", "",
         "<tag> ABC\xF0\x9F\x98\x80 \xC3\xA9 &bogus; & \xC3\x89\xC3\xA9"},
        {"every named reference", "&oacute; &iacute; &rarr; &NotEqualTilde; &frac34;&hearts;", "",
         "\u00F3 \u00ED \u2192 \u2242\u0338 \u00BE\u2665"},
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

// Text before the unclosed construct is kept and the rest is swallowed, with two exceptions: an
// open title still gives its text, and the incomplete reference `&#x` stays as it was written.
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
    // Each div gives an é of two bytes and a line break, so the whole body would come to about 1.2
    // million bytes without a cut.
    for (int i = 0; i < 400000; ++i) {
        html += "<div>\xC3\xA9</div>";
    }
    const PageText text = pageTextOfHtml(html);
    EXPECT_LE(text.title.size(), maximumTitleBytes);
    // The cut may cost at most three bytes, which is what backing out of a split four-byte
    // character can take. A larger loss would mean that text was dropped needlessly.
    EXPECT_GT(text.title.size(), maximumTitleBytes - 4);
    EXPECT_LE(text.body.size(), maximumBodyBytes);
    EXPECT_GT(text.body.size(), maximumBodyBytes - 4);
    EXPECT_TRUE(isValidUtf8(text.title));
    EXPECT_TRUE(isValidUtf8(text.body));
}

TEST(HtmlTextTest, StrayBytesCountTowardsTheLimit) {
    // A lone 0x80 is a UTF-8 continuation byte with no lead byte, so this input is three times the
    // limit without one valid character in it.
    const std::string html(3 * maximumBodyBytes, '\x80');
    EXPECT_LE(pageTextOfHtml(html).body.size(), maximumBodyBytes);
}

TEST(HtmlTextTest, AFiftyMegabytePageIsReadWithinTheLimits) {
    std::string html = "<title>Big</title>";
    const std::string paragraph = "<p>Some words of a very long page, &eacute;t&eacute; &rarr; hiver.</p>\n";
    while (html.size() < 50 * 1024 * 1024) {
        html += paragraph;
    }
    const PageText text = pageTextOfHtml(html);
    EXPECT_EQ(text.title, "Big");
    EXPECT_LE(text.body.size(), maximumBodyBytes);
    // One paragraph gives 49 bytes with its line break, so the slack of 100 allows for about two
    // lines lost at the cut.
    EXPECT_GT(text.body.size(), maximumBodyBytes - 100);
    EXPECT_TRUE(text.body.starts_with("Some words of a very long page, \u00E9t\u00E9 \u2192 hiver.\n"));
}

// Nesting that the parser would take quadratic time over is flattened; the text stays.
TEST(HtmlTextTest, DeeplyNestedMarkupIsReadQuicklyAndWithoutRecursion) {
    for (const std::string unit : {"<span><b>", "<div>", "<table><tr><td>", "<ul><li>", "<a href=x>"}) {
        std::string html;
        for (int i = 0; i < 100000; ++i) {
            html += unit;
        }
        html += "deep";
        // The empty comments break the text at the deepest level into 100000 pieces. Each lone &
        // begins no reference and stays as text.
        for (int i = 0; i < 100000; ++i) {
            html += "<!---->&";
        }
        const PageText text = pageTextOfHtml(html);
        EXPECT_EQ(text.body.substr(0, 5), "deep&") << unit;
    }
}

TEST(HtmlTextTest, ShallowMarkupKeepsItsNesting) {
    // Lists whose items close the one before them stay shallow however long they are.
    std::string html = "<ul>";
    for (int i = 0; i < 2000; ++i) {
        html += "<li>item";
    }
    // Three blocks open before the last word, yet only one line break may part it from the list.
    html += "</ul><div><div><p>last</p></div></div>";
    const PageText text = pageTextOfHtml(html);
    EXPECT_TRUE(text.body.ends_with("item\nitem\nlast")) << text.body.substr(text.body.size() - 40);
}

} // namespace
} // namespace platform::web
