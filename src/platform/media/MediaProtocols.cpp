/*
 * Decides which addresses the media player may open and prepares what FFmpeg needs to open them.
 * An address is sorted by its scheme, and one that does not parse or has no host matches neither
 * kind. Connect arguments are written recursively into one flat list of tokens, joined by spaces
 * at the end. One value that cannot be written makes the whole list fail.
 */
#include "platform/media/MediaProtocols.h"

#include <QUrl>

extern "C" {
#include <libavutil/dict.h>
}

namespace platform::media {

namespace {

QString schemeOf(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && !parsed.host().isEmpty() ? parsed.scheme().toLower() : QString();
}

// On false, `out` may already hold tokens of the failed value, so the caller has to drop it.
bool writeConnectValue(const QString &name, const platform::Value &value, QByteArrayList &out)
{
    using Kind = platform::Value::Kind;
    if (name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char(':')))
        return false;
    // A named field is "N" + type, its name and its value; an unnamed value is type and value.
    const QByteArray prefix = name.isNull() ? QByteArray() : QByteArrayLiteral("N");
    const QByteArray named = name.isNull() ? QByteArray() : name.toUtf8() + ':';
    const auto put = [&](char type, const QByteArray &text) { out.append(prefix + type + ':' + named + text); };
    switch (value.kind()) {
    case Kind::Undefined:
    case Kind::Null:
        put('Z', QByteArray());
        return true;
    case Kind::Bool:
        put('B', value.boolOr(false) ? "1" : "0");
        return true;
    case Kind::Int:
    case Kind::Number:
        // 17 significant digits bring a double back unchanged when it is read again.
        put('N', QByteArray::number(value.numberOr(0), 'g', 17));
        return true;
    case Kind::String: {
        const QString text = value.stringOr();
        // A space would split the text into two tokens, and a null character would end it early in
        // a C string.
        if (text.contains(QLatin1Char(' ')) || text.contains(QChar()))
            return false;
        put('S', text.toUtf8());
        return true;
    }
    case Kind::Object:
        // An unnamed object with a field a = 1 becomes "O:1", "NN:a:1", "O:0".
        put('O', "1");
        for (const platform::value::Field &field : value.fields())
            if (field.first.isEmpty() || !writeConnectValue(field.first, field.second, out))
                return false;
        out.append(QByteArrayLiteral("O:0"));   // an object's end carries no name
        return true;
    default:
        return false;
    }
}

} // namespace

bool MediaProtocols::isDownloadUrl(const QString &url)
{
    const QString scheme = schemeOf(url);
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool MediaProtocols::isStreamUrl(const QString &url)
{
    const QString scheme = schemeOf(url);
    return scheme == QLatin1String("rtmp") || scheme == QLatin1String("rtmpt");
}

AVDictionary *MediaProtocols::openOptions(const char *protocols, int timeoutSeconds)
{
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", protocols, 0);
    // FFmpeg takes microseconds: 10 seconds become 10000000. Widening first keeps the product from
    // overflowing an int above 2147 seconds.
    av_dict_set(&options, "rw_timeout", QByteArray::number(qint64(timeoutSeconds) * 1000000).constData(), 0);
    return options;
}

} // namespace platform::media

namespace platform::media {

std::optional<QByteArray> MediaProtocols::rtmpConnectData(const QList<platform::Value> &arguments)
{
    QByteArrayList out;
    for (const platform::Value &argument : arguments)
        if (!writeConnectValue(QString(), argument, out))
            return std::nullopt;
    // No arguments give an empty array, which is distinct from the nullopt of a failure.
    return out.join(' ');
}

} // namespace platform::media
