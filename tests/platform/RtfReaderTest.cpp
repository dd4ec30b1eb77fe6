// The RTF reader's kinds of token: groups and the destinations they hide, control symbols,
// control words with their parameters, and bytes in the document's code page.
#include "platform/RtfReader.h"

#include <gtest/gtest.h>

TEST(RtfReader, EachKindOfTokenReads) {
    const struct {
        QByteArray document;
        std::optional<QString> text;
    } rows[] = {
        // Only a document is read.
        {"plain words", std::nullopt},
        {"{\\rtf1 a}", "a"},
        // A hidden destination, or any \* one, hides its group and the groups inside it, not
        // what follows; a closing brace that closes no group ends the document; a lone
        // backslash at the very end is no token.
        {"{\\rtf1 {\\fonttbl{\\f0 Helvetica;}}one{\\*\\unknown two{three}}four}", "onefour"},
        {"{\\rtf1 a{b}c}", "abc"},
        {"{\\rtf1 in}}out", "in"},
        {"{\\rtf1 x\\", "x"},
        // Control symbols; line breaks in the source are not text.
        {"{\\rtf1 \\\\\\{\\}}", "\\{}"},
        {"{\\rtf1 a\\~b\\_c}", QString::fromUtf16(u"a\u00A0b\u2011c")},
        {"{\\rtf1 a\\\nb}", "a\nb"},
        {"{\\rtf1 a\r\nb}", "ab"},
        // A word ends at its first non-letter; its parameter is at most 12 characters, signed;
        // one space after it belongs to it; \bin skips exactly its count of raw bytes, braces
        // and backslashes included.
        {"{\\rtf1 one\\par two\\tab three\\cell\\line}", "one\ntwo\tthree\t\n"},
        {"{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         QString::fromUtf16(u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D")},
        {"{\\rtf1 \\b1 bold\\b0  plain}", "bold plain"},
        {"{\\rtf1 a\\bin3 {\\}b}", "ab"},
        {"{\\rtf1 a\\bin99 xyz}", "a"},
        // \u gives its unit (negative numbers counted from 65536) and drops the \uc fallback
        // characters after it, \uc being scoped to its group; a new group drops any fallback
        // still due.
        {"{\\rtf1 \\u8364?x}", QString::fromUtf16(u"\u20ACx")},
        {"{\\rtf1 \\u-3913?}", QString::fromUtf16(u"\uF0B7")},
        {"{\\rtf1 {\\uc2\\u233 ab}\\u233 ab}", QString::fromUtf16(u"\u00E9\u00E9b")},
        {"{\\rtf1 \\uc0\\u233 x}", QString::fromUtf16(u"\u00E9x")},
        {"{\\rtf1 \\uc3\\u233 a{b}}", QString::fromUtf16(u"\u00E9b")},
        // Bytes, plain or as \'hh, are read in code page 1252 unless \ansicpg names another,
        // which is read as Latin-1.
        {"{\\rtf1 \\'93q\\'94 \\'e9}", QString::fromUtf16(u"\u201Cq\u201D \u00E9")},
        {"{\\rtf1 \x80}", QString::fromUtf16(u"\u20AC")},
        {"{\\rtf1 \\ansicpg1250 \\'93}", QString::fromUtf16(u"\u0093")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RtfReader::text(row.document), row.text) << row.document.toStdString();
}
