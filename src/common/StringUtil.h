#pragma once

#include "platform/value/Value.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Text operations without state: trimming, placeholders, replace-all, HTML entities, random
// codes, re-reading byte strings in the Chinese code page, and Base64.
class StringUtil
{
public:
    // The Base64 alphabet (indexes 0 to 63) followed by the pad character at index 64.
    static const QString BASE64_CHARS;

    static QString trim(const QString &text);
    // True only for the one-character texts space, tab, carriage return, line feed, form feed.
    static bool isWhitespace(const QString &character);
    // Splits at `delimiter`, trims each piece and joins them again.
    static QString trimArrayElements(const QString &value, const QString &delimiter);
    // Replaces "{0}", "{1}", ... by the text forms of `values`, in index order; a single value
    // that is an array supplies its elements instead. Placeholders without a value stay.
    static QString substitute(const QString &text, const QList<platform::Value> &values);
    template <typename... Args>
    static QString substitute(const QString &text, const Args &...values)
    {
        return substitute(text, QList<platform::Value>{platform::Value(values)...});
    }
    static QString StringReplaceAll(const QString &source, const QString &find, const QString &replace);
    // "&lt;", "&gt;", "&nbsp;", "<br>" and last "&amp;" back to their characters; null, "null"
    // and "undefined" give the empty text.
    static QString revertHtmlString(const QString &text);
    // `length` characters from B, D, F, ..., Z and 0, 2, 4, 6, 8. `random` draws from [0, 1).
    static QString getRndCode(int length, const std::function<double()> &random = {});
    // A number drawn from [0, 1) as the shortest decimal text that reads back to it (the keys of
    // votes and their options, and the cache breaker of a download address).
    static QString randomText(double r);
    static QString reverseString(const QString &text);
    // The tip of a volume slider (0 to 1): "0", or the volume in per cent without a sign.
    static QString volumeTip(double value);
    // Reads a byte string held as Latin-1 characters as the Chinese (GBK) text those bytes spell.
    static QString encodeUtf8(const QString &text);

    static QString base64Encoder(const QString &text);
    static QString base64Decoder(const QString &base64);
    static QString encodeByteArray(const QByteArray &bytes);
    // Decodes without rejecting anything: characters outside the alphabet count as -1, and a
    // short last group borrows the indexes of the group before it. Well-formed input decodes
    // exactly as RFC 4648 says.
    static QByteArray decodeToByteArray(const QString &base64);
};
