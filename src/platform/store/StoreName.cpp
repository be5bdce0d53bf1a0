/*
 * Encodes a store name into a file name made only of letters, digits, '_', '-', '%' and '~', at
 * most 180 characters long.
 */
#include "platform/store/StoreName.h"

#include <QCryptographicHash>

namespace platform::store {

namespace {

bool keptAsIs(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

QString StoreName::fileBaseName(const QString &storeName)
{
    if (storeName.isEmpty())
        return {};
    const QByteArray utf8 = storeName.toUtf8();
    QString encoded;
    encoded.reserve(utf8.size());
    for (const char c : utf8) {
        if (keptAsIs(c)) {
            encoded += QLatin1Char(c);
        } else {
            encoded += QLatin1Char('%');
            // The uchar cast keeps bytes above 0x7F positive: "é" becomes "%C3%A9".
            encoded += QString::number(uchar(c), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        }
    }
    if (encoded.size() > kMaxBaseNameLength) {
        const QByteArray hash = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(32);
        // Leaves 180 - 32 - 1 = 147 characters for the prefix. '~' never comes out of the
        // encoding, so a shortened name cannot equal a full one.
        encoded = encoded.left(kMaxBaseNameLength - hash.size() - 1);
        // Never cut an escape in half: a dangling '%' would make the name ambiguous.
        const qsizetype percent = encoded.lastIndexOf(QLatin1Char('%'));
        // In 147 characters a '%' at 144 is complete; one at 145 lacks a digit and goes.
        if (percent >= 0 && percent > encoded.size() - 3)
            encoded.truncate(percent);
        encoded += QLatin1Char('~') + QString::fromLatin1(hash);
    }
    return encoded;
}

} // namespace platform::store
