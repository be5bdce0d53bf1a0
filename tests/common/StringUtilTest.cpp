/*
 * Checks text helpers: trimming, placeholder filling, replacing, HTML entity decoding, random
 * codes, character-set repair and Base64. The calls are static and share no state, so the tests
 * can run in any order. Many of them walk a table of input and expected text and print the input
 * on failure. Several expectations pin down behaviour that differs from the Qt function one might
 * put in its place, so such a swap would show up here.
 */
#include "common/StringUtil.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

using platform::Value;

namespace {

// Both texts are UTF-8 bytes ending at the first zero byte, so a case cannot hold an embedded
// zero.
struct TextCase {
    const char *input;
    const char *expected;
};

} // namespace

TEST(StringUtilTest, TrimRemovesOnlyTheFiveWhitespaceCharactersAtTheEnds)
{
    const TextCase cases[] = {
        {"  a b  ", "a b"},
        {" \t\r\n\f", ""},
        {"\ta\n", "a"},
        {"a  b", "a  b"},
        {"", ""},
        {"\vx\v", "\vx\v"},      // vertical tab is not whitespace here
    };
    for (const auto &c : cases)
        EXPECT_EQ(StringUtil::trim(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    EXPECT_EQ(StringUtil::trim(QString()), "");
    // In Qt a null string equals "", so the comparison above cannot see the difference; this line
    // requires a null input to come back empty but not null.
    EXPECT_FALSE(StringUtil::trim(QString()).isNull());
    // The ideographic space stays. QString::trimmed() would remove it, as it would the vertical
    // tab in the table.
    EXPECT_EQ(StringUtil::trim(QString::fromUtf8("\u3000x")), QString::fromUtf8("\u3000x"));
}

TEST(StringUtilTest, IsWhitespaceTakesOneCharacterOnly)
{
    // The message prints the character code, since the characters themselves would be invisible.
    for (const char *yes : {" ", "\t", "\r", "\n", "\f"})
        EXPECT_TRUE(StringUtil::isWhitespace(yes)) << int(yes[0]);
    // "\r\n" and the double space consist of whitespace alone but are two characters long, so they
    // do not count.
    for (const char *no : {"\r\n", "", "a", "  ", "\v"})
        EXPECT_FALSE(StringUtil::isWhitespace(no)) << no;
}

TEST(StringUtilTest, TrimArrayElementsTrimsEachPiece)
{
    // The text is split at the delimiter, each piece is trimmed, and the pieces are joined with
    // the same delimiter: " a ", " b " and "c " become "a,b,c".
    EXPECT_EQ(StringUtil::trimArrayElements(" a , b ,c ", ","), "a,b,c");
    EXPECT_EQ(StringUtil::trimArrayElements(" a ;; b ", ";;"), "a;;b");
    EXPECT_EQ(StringUtil::trimArrayElements("", ","), "");
    // A null text stays null here, unlike with trim().
    EXPECT_TRUE(StringUtil::trimArrayElements(QString(), ",").isNull());
}

TEST(StringUtilTest, SubstituteFillsPlaceholdersByIndex)
{
    EXPECT_EQ(StringUtil::substitute("{0} of {1}", 3, 10), "3 of 10");
    // A single array argument is spread, so its elements fill {0} and {1} just as separate
    // arguments do.
    EXPECT_EQ(StringUtil::substitute("{0} of {1}", Value::array({3, 10})), "3 of 10");
    // A placeholder without a value stays in the text as written.
    EXPECT_EQ(StringUtil::substitute("{0} of {1}", 3), "3 of {1}");
    EXPECT_EQ(StringUtil::substitute("{0}+{0}", "x"), "x+x");
    EXPECT_EQ(StringUtil::substitute("{0} {1}", QString("a"), 2.5), "a 2.5");
    EXPECT_EQ(StringUtil::substitute(QString(), 1), "");
    EXPECT_EQ(StringUtil::substitute("no placeholders"), "no placeholders");
    // Values go in index order, so a value that holds a later placeholder is filled in turn.
    EXPECT_EQ(StringUtil::substitute("{0}", "{1}", "b"), "b");
}

TEST(StringUtilTest, ReplaceAllAndReverse)
{
    EXPECT_EQ(StringUtil::StringReplaceAll("a-b-c", "-", "+"), "a+b+c");
    // Matches do not overlap: the scan goes on after each one, so "aaaa" holds two of "aa" and not
    // three.
    EXPECT_EQ(StringUtil::StringReplaceAll("aaaa", "aa", "b"), "bb");
    // An empty search text puts the replacement between the characters only. QString::replace()
    // would also add it at both ends.
    EXPECT_EQ(StringUtil::StringReplaceAll("abc", "", "-"), "a-b-c");
    EXPECT_EQ(StringUtil::StringReplaceAll("abc", "x", "-"), "abc");
    EXPECT_EQ(StringUtil::reverseString("abc"), "cba");
    EXPECT_EQ(StringUtil::reverseString(""), "");
}

TEST(StringUtilTest, RevertHtmlStringUndoesEntitiesInOrder)
{
    // The order of the steps decides the result. In "&amp;lt;" the step for "&lt;" finds nothing,
    // and the ampersand step then yields "&lt;", which is not decoded again. The whole texts
    // "null" and "undefined" turn into an empty text.
    const TextCase cases[] = {
        {"&lt;b&gt;", "<b>"},
        {"a&nbsp;b", "a b"},
        {"x&lt;br&gt;y", "x\ny"},           // entities first, so a written-out <br> breaks the line
        {"&amp;lt;", "&lt;"},               // the ampersand step is last: no second decoding
        {"null", ""},
        {"undefined", ""},
        {"plain", "plain"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StringUtil::revertHtmlString(c.input), c.expected) << c.input;
    EXPECT_EQ(StringUtil::revertHtmlString(QString()), "");
}

TEST(StringUtilTest, RandomCodesUseTheFixedAlphabet)
{
    // Only these 18 characters can occur. An odd number picks a letter and an even one a digit,
    // and the remainders by 26 and by 10 keep that parity, which leaves B, D, F up to Z and the
    // even digits.
    const QString allowed = "BDFHJLNPRTVXZ02468";
    for (int round = 0; round < 50; ++round) {
        const QString code = StringUtil::getRndCode(6);
        ASSERT_EQ(code.size(), 6);
        for (const QChar c : code)
            EXPECT_TRUE(allowed.contains(c)) << code.toStdString();
    }
    EXPECT_EQ(StringUtil::getRndCode(0), "");
    EXPECT_EQ(StringUtil::getRndCode(-3), "");
    // One draw decides kind and character: 0.1234565 * 10^6 rounds up to 123457 (odd): 'A' + 123457 % 26.
    EXPECT_EQ(StringUtil::getRndCode(6, [] { return 0.1234565; }).at(0), QChar('A' + 123457 % 26));
    // 0.5 * 10^2 = 50 (even): '0' + 50 % 10.
    EXPECT_EQ(StringUtil::getRndCode(2, [] { return 0.5; }), "00");
    // Far too long for exact doubles: still only allowed characters, and no crash.
    const QString longCode = StringUtil::getRndCode(400, [] { return 0.7; });
    // 10^400 is beyond the largest double, about 1.8e308, so the scaling by a power of ten must
    // cope with overflow.
    EXPECT_EQ(longCode.size(), 400);
    for (const QChar c : longCode)
        EXPECT_TRUE(allowed.contains(c));
}

TEST(StringUtilTest, EncodeUtf8ReadsLatin1HeldBytesAsChinese)
{
    // "你好" in GBK is C4 E3 BA C3; held as four Latin-1 characters.
    const QString latin1Held = QString::fromLatin1("\xC4\xE3\xBA\xC3");
    // Each character gives back one byte, and each pair of bytes is then read as one GBK
    // character: C4 E3 and BA C3.
    EXPECT_EQ(StringUtil::encodeUtf8(latin1Held), QString::fromUtf8("你好"));
    EXPECT_EQ(StringUtil::encodeUtf8("plain ascii"), "plain ascii");
}

TEST(StringUtilTest, Base64MatchesTheRfcVectors)
{
    // The lengths run from 0 to 6 bytes, so each padding form occurs: one byte left over gives
    // "==", two give "=", none gives no padding.
    const TextCase vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto &v : vectors) {
        EXPECT_EQ(StringUtil::encodeByteArray(v.input), v.expected) << v.input;
        EXPECT_EQ(StringUtil::decodeToByteArray(v.expected), QByteArray(v.input)) << v.expected;
    }
    // Covers the zero byte and those above 127, which the table of C strings leaves out. 256 is 85
    // * 3 + 1, so the encoded text ends in "==".
    const QByteArray allBytes = [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i)
            b += char(i);
        return b;
    }();
    EXPECT_EQ(StringUtil::decodeToByteArray(StringUtil::encodeByteArray(allBytes)), allBytes);
    // The escaped bytes are one character outside the basic plane, which a QString holds as two
    // units; the pair must survive the trip through UTF-8.
    const QString text = QString::fromUtf8("课堂 ✓ \xF0\x9F\x98\x80 text");
    EXPECT_EQ(StringUtil::base64Decoder(StringUtil::base64Encoder(text)), text);
    // Base64 needs 64 digits and a padding sign, which makes 65.
    EXPECT_EQ(StringUtil::BASE64_CHARS.size(), 65);
}

TEST(StringUtilTest, MalformedBase64DecodesWithoutComplaint)
{
    // Without padding the short last group borrows the previous group's indexes.
    EXPECT_EQ(StringUtil::decodeToByteArray("Zm9vYg").size(), 6);
    // "Yg" is enough for the fourth byte: Y is 24 and g is 32, so (24 << 2) | (32 >> 4) gives 98,
    // the letter b. The two bytes after it come from the borrowed indexes and are not compared.
    EXPECT_EQ(StringUtil::decodeToByteArray("Zm9vYg").left(4), QByteArray("foob"));
    // A character outside the alphabet counts as -1 and still gives three bytes.
    EXPECT_EQ(StringUtil::decodeToByteArray("Z!9v").size(), 3);
    EXPECT_EQ(StringUtil::decodeToByteArray("===="), QByteArray());
    EXPECT_EQ(StringUtil::decodeToByteArray(""), QByteArray());
}
