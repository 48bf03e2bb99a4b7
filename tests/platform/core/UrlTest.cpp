#include "platform/core/Url.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::QueryItem;
using platform::Url;

TEST(UrlTest, TextOutsideTheUrlGrammarMakesNoUrl) {
    const std::string_view invalid[] = {
        "",
        "http://example.com/a b",
        " http://example.com",
        "http://example.com/\n",
        "http://example.com/\"q\"",
        "http://example.com/<a>",
        "http://example.com/{a}",
        "http://example.com/a|b",
        "http://example.com/a\\b",
        "http://example.com/a^b",
        "http://example.com/`",
        "http://example.com/caf\xC3\xA9",
        "http://example.com/%zz",
        "http://example.com/%2",
        "http://example.com/a#b#c",
        "http://example.com/[x]",
        "http://example.com:80a/",
        "http://exa mple.com/",
        "http://[zz::1]/",
        "http://[::1/",
        "http://a@b@example.com/",
    };
    for (const std::string_view text : invalid) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        EXPECT_FALSE(Url::fromString(text));
    }
}

TEST(UrlTest, AColonBeforeAnySlashEndsASchemeOrMakesNoUrl) {
    struct Case {
        std::string_view text;
        bool valid;
    };
    const Case cases[] = {
        {"a:b/c:d?e", true},
        {"images:/x", true},
        {"localhost:8080", true},
        {"images/a:b", true},
        {"1http://example.com", false},
        {"%20http://example.com", false},
        {"a_b:c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Url::fromString(c.text).has_value(), c.valid);
    }
}

TEST(UrlTest, ComponentsOfValidUrls) {
    struct Case {
        std::string_view text;
        std::optional<std::string> scheme;
        std::optional<std::string> host;
        std::optional<int> port;
        std::string path;
        std::string lastPathComponent;
        std::string pathExtension;
        std::optional<std::string> query;
    };
    const Case cases[] = {
        {"https://example.com", "https", "example.com", {}, "", "", "", {}},
        {"https://example.com/", "https", "example.com", {}, "/", "/", "", {}},
        {"https://user:pw@example.com:8443/a/b.tar.gz?x=1#top", "https", "example.com", 8443, "/a/b.tar.gz",
         "b.tar.gz", "gz", "x=1"},
        {"http://h.com/dir/", "http", "h.com", {}, "/dir", "dir", "", {}},
        {"http://h.com/images/a%20b.png", "http", "h.com", {}, "/images/a b.png", "a b.png", "png", {}},
        {"http://h.com/.hidden", "http", "h.com", {}, "/.hidden", ".hidden", "", {}},
        {"http://h.com/?", "http", "h.com", {}, "/", "/", "", ""},
        {"http://h.com/s?q=a%20b&x", "http", "h.com", {}, "/s", "s", "", "q=a%20b&x"},
        {"http://[::1]:8080/x", "http", "::1", 8080, "/x", "x", "", {}},
        {"http://h.com:/x", "http", "h.com", {}, "/x", "x", "", {}},
        {"HTTP://H.COM/X", "HTTP", "H.COM", {}, "/X", "X", "", {}},
        {"file:///tmp/x.json", "file", {}, {}, "/tmp/x.json", "x.json", "json", {}},
        {"mailto:someone@example.com",
         "mailto",
         {},
         {},
         "someone@example.com",
         "someone@example.com",
         "com",
         {}},
        {"tel://555%201234", "tel", "555 1234", {}, "", "", "", {}},
        {"images/a%20b.gif", {}, {}, {}, "images/a b.gif", "a b.gif", "gif", {}},
        {"?page=2", {}, {}, {}, "", "", "", "page=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const std::optional<Url> url = Url::fromString(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->lastPathComponent(), c.lastPathComponent);
        EXPECT_EQ(url->pathExtension(), c.pathExtension);
        EXPECT_EQ(url->query(), c.query);
    }
}

TEST(UrlTest, QueryItemsKeepOrderAndTellMissingFromEmptyValues) {
    const std::optional<Url> repeated = Url::fromString("http://h.com/p?a=1&b=2&a=3");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->queryItemValue("a"), "1");
    EXPECT_EQ(repeated->queryItemValue("b"), "2");
    EXPECT_EQ(repeated->queryItemValue("A"), std::nullopt);
    EXPECT_EQ(repeated->queryItemValue("c"), std::nullopt);

    const std::optional<Url> mixed = Url::fromString("http://h.com/p?flag&empty=&x=%41+b&&v=%FF");
    ASSERT_TRUE(mixed);
    const std::vector<QueryItem> expected = {
        {"flag", std::nullopt}, {"empty", ""}, {"x", "A+b"}, {"", std::nullopt}, {"v", "%FF"}};
    EXPECT_EQ(mixed->queryItems(), expected);
    EXPECT_EQ(mixed->queryItemValue("flag"), std::nullopt);
    EXPECT_EQ(mixed->queryItemValue("empty"), "");

    EXPECT_TRUE(Url::fromString("http://h.com/p")->queryItems().empty());
    EXPECT_TRUE(Url::fromString("http://h.com/p?")->queryItems().empty());
    EXPECT_EQ(Url::fromString("http://h.com/p?a=1#b=2")->queryItemValue("b"), std::nullopt);
}

TEST(UrlTest, FileUrlsRoundTripTheirPaths) {
    const Url url = Url::fileUrl("/tmp/a b/c%d.txt");
    EXPECT_EQ(url.absoluteString(), "file:///tmp/a%20b/c%25d.txt");
    EXPECT_TRUE(url.isFileUrl());
    EXPECT_EQ(url.host(), std::nullopt);
    EXPECT_EQ(url.filePath(), std::filesystem::path("/tmp/a b/c%d.txt"));
    EXPECT_EQ(url.lastPathComponent(), "c%d.txt");
    EXPECT_EQ(url.pathExtension(), "txt");

    // Linux file names need not be UTF-8.
    const Url bytes = Url::fileUrl("/tmp/n\xFFme");
    EXPECT_EQ(bytes.absoluteString(), "file:///tmp/n%FFme");
    EXPECT_EQ(bytes.filePath(), std::filesystem::path("/tmp/n\xFFme"));

    EXPECT_TRUE(Url::fileUrl("relative.txt").filePath()->is_absolute());
    EXPECT_FALSE(Url::fromString("http://h.com/a")->filePath());
    EXPECT_TRUE(Url::fromString("FILE:///x")->isFileUrl());
}

TEST(UrlTest, AppendingAPathComponentKeepsQueryAndEncodesTheComponent) {
    struct Case {
        std::string_view base;
        std::string_view component;
        std::string_view expected;
    };
    const Case cases[] = {
        {"http://h.com", "a", "http://h.com/a"},
        {"http://h.com/dir/", "a b", "http://h.com/dir/a%20b"},
        {"http://h.com/dir?x=1#f", "f.png", "http://h.com/dir/f.png?x=1#f"},
        {"http://h.com/dir", "q?#", "http://h.com/dir/q%3F%23"},
        {"file:///docs", "sub/x.json", "file:///docs/sub/x.json"},
        {"?q", "a:b", "a%3Ab?q"},
        // A path that would begin with "//" and read as an authority.
        {"/?q", "/h:x", "/.//h:x?q"},
        {"mailto:", "//h:x", "mailto:/.//h:x"},
        {"?q", "//h:x", "/.//h%3Ax?q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + std::string(c.component));
        const std::optional<Url> base = Url::fromString(c.base);
        ASSERT_TRUE(base);
        EXPECT_EQ(base->appendingPathComponent(c.component).absoluteString(), c.expected);
    }
}

TEST(UrlTest, EqualityComparesTheTextAsWritten) {
    EXPECT_EQ(Url::fromString("http://a.com/x"), Url::fromString("http://a.com/x"));
    EXPECT_NE(Url::fromString("http://a.com/x"), Url::fromString("http://A.com/x"));
    EXPECT_NE(Url::fromString("http://a.com"), Url::fromString("http://a.com/"));
    EXPECT_NE(Url::fromString("http://a.com/a%20b"), Url::fromString("http://a.com/a%2520b"));
}

TEST(UrlTest, ArbitraryTextNeverBreaksTheParserOrTheAccessors) {
    // Mostly URL punctuation, so that many samples parse and reach every accessor.
    constexpr std::string_view alphabet = ":/?#[]@%&=+.-_~!$'()*,;aZ09 \n\xC3\xA9\xFF";
    std::mt19937 random(20261221);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    int parsed = 0;
    for (int sample = 0; sample < 20000; ++sample) {
        std::string text;
        for (int i = length(random); i > 0; --i) {
            text += alphabet[pick(random)];
        }
        const std::optional<Url> url = Url::fromString(text);
        if (!url) {
            continue;
        }
        ++parsed;
        EXPECT_EQ(url->absoluteString(), text);
        (void)url->host();
        (void)url->path();
        (void)url->pathExtension();
        (void)url->queryItems();
        (void)url->filePath();
        EXPECT_TRUE(Url::fromString(url->appendingPathComponent("x y").absoluteString()));
    }
    EXPECT_GT(parsed, 1000);
}

} // namespace
