/*
 * Cleans, fills in, converts and generates short texts, with no state kept between calls. The
 * trimming methods build on one whitespace test, and the Base64 text methods wrap the byte array
 * ones with a UTF-8 conversion. Decoding looks characters up in the alphabet string, so the order
 * of that string and the pad's place at its end are part of the algorithm.
 */
#include "common/StringUtil.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <cmath>

const QString StringUtil::BASE64_CHARS =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=");

// Moves two indexes inwards past whitespace and copies what lies between: "  a " gives start 2 and
// end 2, so one character. Text of whitespace alone leaves end at -1, below start, and gives the
// empty text, as null does.
QString StringUtil::trim(const QString &text)
{
    if (text.isNull())
        return QString(QLatin1String(""));
    qsizetype start = 0;
    qsizetype end = text.size() - 1;
    while (start < text.size() && isWhitespace(text.at(start)))
        ++start;
    while (end >= 0 && isWhitespace(text.at(end)))
        --end;
    if (end < start)
        return QString(QLatin1String(""));
    return text.mid(start, end - start + 1);
}

bool StringUtil::isWhitespace(const QString &character)
{
    if (character.size() != 1)
        return false;
    const QChar c = character.at(0);
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

QString StringUtil::trimArrayElements(const QString &value, const QString &delimiter)
{
    // Returned as it came, so a null text stays null here, although trim() would make it empty.
    if (value.isEmpty())
        return value;
    QStringList pieces = value.split(delimiter);
    for (QString &piece : pieces)
        piece = trim(piece);
    return pieces.join(delimiter);
}

QString StringUtil::substitute(const QString &text, const QList<platform::Value> &values)
{
    if (text.isNull())
        return QString(QLatin1String(""));
    const QList<platform::Value> &args =
        values.size() == 1 && values.first().isArray() ? values.first().items() : values;
    QString out = text;
    // Each pass searches the result of the pass before, so a "{1}" brought in by value 0 is itself
    // filled by value 1.
    for (qsizetype i = 0; i < args.size(); ++i)
        out.replace(QLatin1Char('{') + QString::number(i) + QLatin1Char('}'), args.at(i).toString());
    return out;
}

QString StringUtil::StringReplaceAll(const QString &source, const QString &find, const QString &replace)
{
    // QString::split at an empty separator also yields an empty piece at each end, which would put
    // the replacement around the text. Joining the characters puts it only between them: "abc"
    // with "-" gives "a-b-c".
    if (find.isEmpty()) {
        // Splitting at the empty text gives the single characters.
        QStringList chars;
        for (const QChar c : source)
            chars << QString(c);
        return chars.join(replace);
    }
    return source.split(find).join(replace);
}

QString StringUtil::revertHtmlString(const QString &text)
{
    if (text.isNull() || text == QLatin1String("null") || text == QLatin1String("undefined"))
        return QString(QLatin1String(""));
    QString out = text;
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    out.replace(QLatin1String("<br>"), QLatin1String("\n"));
    // The ampersand comes last so that text is decoded once: "&amp;lt;" ends as "&lt;", whereas
    // decoding it first would go on to give "<".
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

QString StringUtil::randomText(double r)
{
    // Nonzero draws below 0.000001 take the exponent form; zero and the others are written as
    // plain decimals.
    return r != 0 && r < 1e-6 ? QString::number(r, 'g', QLocale::FloatingPointShortest)
                              : QString::number(r, 'f', QLocale::FloatingPointShortest);
}

// Each character takes its own draw, scaled to about `length` digits and rounded to n. The parity
// of n chooses a letter or a digit. For length 4, a draw of 0.1235 gives n = 1235, which is odd,
// and 1235 mod 26 = 13 gives N; n = 1234 is even and gives 4. As 26 and 10 are even, the remainder
// keeps the parity of n.
QString StringUtil::getRndCode(int length, const std::function<double()> &random)
{
    QString out;
    if (length <= 0)
        return out;
    const double scale = std::pow(10.0, length);
    for (int i = 0; i < length; ++i) {
        const double r = random ? random() : QRandomGenerator::global()->generateDouble();
        double n = std::floor(r * scale + 0.5);
        // Beyond the range of exact doubles (very long codes) the draw gives no usable digit.
        if (!std::isfinite(n))
            n = 0;
        if (std::fmod(n, 2.0) != 0)
            out += QChar(char16_t(65 + int(std::fmod(n, 26.0))));
        else
            out += QChar(char16_t(48 + int(std::fmod(n, 10.0))));
    }
    return out;
}

QString StringUtil::reverseString(const QString &text)
{
    QString out = text;
    std::reverse(out.begin(), out.end());
    return out;
}

QString StringUtil::encodeUtf8(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(utf8.size());
    // UTF-8 writes U+0080 to U+00FF as C2 or C3 and a second byte; this folds each pair back into
    // the one byte it stands for. U+00D6 is C3 96, and 96 + 40 in hexadecimal is D6 again. Other
    // bytes pass through unchanged.
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const uchar b = uchar(utf8.at(i));
        if ((b == 0xC2 || b == 0xC3) && i + 1 < utf8.size()) {
            const uchar next = uchar(utf8.at(++i));
            bytes += char(b == 0xC2 ? next : next + 64);
        } else {
            bytes += char(b);
        }
    }
    // GBK support depends on the converters Qt has at run time; without it the bytes are returned
    // as Latin-1 characters.
    QStringDecoder chinese("GBK");
    if (!chinese.isValid())
        return QString::fromLatin1(bytes);
    return chinese(bytes);
}

QString StringUtil::encodeByteArray(const QByteArray &bytes) { return QString::fromLatin1(bytes.toBase64()); }

QByteArray StringUtil::decodeToByteArray(const QString &base64)
{
    QByteArray out;
    int index[4] = {0, 0, 0, 0};
    for (qsizetype pos = 0; pos < base64.size(); pos += 4) {
        // Positions past the end keep the indexes of the group before.
        for (int k = 0; k < 4 && pos + k < base64.size(); ++k)
            index[k] = int(BASE64_CHARS.indexOf(base64.at(pos + k)));
        // Each byte keeps the low eight bits of its sum, whatever the indexes were.
        auto low8 = [](int v) { return char(uchar(v & 0xFF)); };
        // Four 6-bit indexes make three bytes: "TWFu" has 19, 22, 5, 46, giving 76 + 1 = 77, 96 +
        // 1 = 97 and 64 + 46 = 110, which is "Man".
        const char bytes[3] = {
            low8(index[0] * 4 + ((index[1] >> 4) & 3)),
            low8(((index[1] & 15) << 4) | ((index[2] >> 2) & 15)),
            low8(((index[2] & 3) << 6) + index[3]),
        };
        for (int k = 0; k < 3; ++k) {
            // Byte k needs index k + 1, so a pad there ends the group: "TQ==" gives one byte and
            // "TWE=" two.
            if (index[k + 1] == 64)
                break;
            out += bytes[k];
        }
    }
    return out;
}

QString StringUtil::base64Encoder(const QString &text) { return encodeByteArray(text.toUtf8()); }

QString StringUtil::base64Decoder(const QString &base64) { return QString::fromUtf8(decodeToByteArray(base64)); }

QString StringUtil::volumeTip(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // Going through text rounds the volume to six significant digits first, so 0.12499999999
    // counts as 0.125 and gives 13 instead of 12.
    return QString::number(std::round(QString::number(value).toDouble() * 100), 'f', 0);
}
