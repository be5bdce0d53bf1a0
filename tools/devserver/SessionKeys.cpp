/*
 * Issues session keys that carry their own claims, and checks them without keeping a list of
 * sessions. A key is the claims as JSON in base64url, a dot, and an HMAC-SHA256 of that text under
 * m_secret. Issuing and checking need the same secret, so keys outlive a restart only when
 * useStateFolder has loaded it from the folder.
 */
#include "SessionKeys.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cerrno>

#include <unistd.h>

namespace devserver {

namespace {

constexpr qsizetype kSecretBytes = 32;
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray randomBytes(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        bytes[i] = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

// Compares in time that does not depend on where the first difference is.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of all bytes without leaving the loop early; it stays 0 only when
    // every pair is equal.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

// Usable at once with a secret that lives only in memory. useStateFolder replaces it, after which
// keys issued before no longer check, so it belongs before the first issue.
SessionKeys::SessionKeys() : m_secret(randomBytes(kSecretBytes)) {}

// Takes the folder's secret, making one if there is none. On failure m_secret stays as it was, and
// `error`, if given, says why.
bool SessionKeys::useStateFolder(const QString &folder, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot make the state folder %1").arg(folder));
    const QString path = QDir(folder).filePath(secretFileName());
    if (!QFile::exists(path)) {
        // Written in full to a file of the owner's rights only (the temporary file's mode),
        // then linked under its name: a server starting at the same moment either finds no
        // secret yet or all of it, and the first link wins.
        QTemporaryFile draft(QDir(folder).filePath(QStringLiteral("session-secret-XXXXXX")));
        const QByteArray secret = randomBytes(kSecretBytes);
        if (!draft.open() || draft.write(secret.toHex() + '\n') <= 0 || !draft.flush())
            return fail(QStringLiteral("cannot write %1").arg(draft.fileName()));
        // Unlike a rename, link fails when the name exists, so it cannot replace a secret another
        // server has just put there. The temporary file later removes only its own name; the
        // linked one keeps the contents.
        if (::link(QFile::encodeName(draft.fileName()).constData(), QFile::encodeName(path).constData()) == 0) {
            m_secret = secret;
            return true;
        }
        // EEXIST means another server was first, and its secret is read below so that both sign
        // alike.
        if (errno != EEXIST)
            return fail(QStringLiteral("cannot make %1").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(path));
    const QByteArray secret = QByteArray::fromHex(file.readAll().trimmed());
    // An empty or cut-off file decodes to fewer than 32 bytes and is refused rather than used.
    if (secret.size() < kSecretBytes)
        return fail(QStringLiteral("%1 holds no secret of %2 bytes").arg(path).arg(kSecretBytes));
    m_secret = secret;
    return true;
}

QByteArray SessionKeys::signature(const QByteArray &payload) const
{
    return QMessageAuthenticationCode::hash(payload, m_secret, QCryptographicHash::Sha256);
}

QString SessionKeys::issue(const Claims &claims) const
{
    QJsonObject fields{
        {QStringLiteral("a"), claims.account},
        {QStringLiteral("r"), claims.roomId},
        {QStringLiteral("e"), claims.expiry.toSecsSinceEpoch()},
        // A number of the key's own: two logins of one account in the same second are two
        // sessions, and the room tells the later one's arrival from the earlier one's return.
        {QStringLiteral("s"), QString::fromLatin1(randomBytes(9).toBase64(kBase64))},
    };
    // The presence of "vi" is what marks a visitor in check, so it is written for visitors only,
    // even when the id is empty.
    if (claims.visitor) {
        fields.insert(QStringLiteral("vi"), claims.visitorId);
        fields.insert(QStringLiteral("vn"), claims.visitorName);
    }
    // The signature covers the encoded text, not the JSON, so check can verify the bytes as they
    // came. Base64url has no ".", which makes the first dot the border between the two parts.
    const QByteArray payload = QJsonDocument(fields).toJson(QJsonDocument::Compact).toBase64(kBase64);
    return QString::fromLatin1(payload + '.' + signature(payload).toBase64(kBase64));
}

std::optional<SessionKeys::Claims> SessionKeys::check(const QString &key, const QDateTime &now) const
{
    const QByteArray bytes = key.toLatin1();
    const qsizetype dot = bytes.indexOf('.');
    // Refuses a key with no dot or nothing before it, and one over 4096 characters, before any
    // hashing or decoding.
    if (dot <= 0 || key.size() > 4096)
        return std::nullopt;
    const QByteArray payload = bytes.left(dot);
    const auto mac = QByteArray::fromBase64Encoding(bytes.mid(dot + 1), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    // Comes before the payload is decoded, so only text signed with this secret reaches the JSON
    // parser.
    if (!mac || !sameBytes(*mac, signature(payload)))
        return std::nullopt;
    const auto json = QByteArray::fromBase64Encoding(payload, kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!json)
        return std::nullopt;
    const QJsonObject fields = QJsonDocument::fromJson(*json).object();
    Claims claims;
    claims.account = fields.value(QStringLiteral("a")).toString();
    claims.roomId = fields.value(QStringLiteral("r")).toString();
    claims.expiry = QDateTime::fromSecsSinceEpoch(qint64(fields.value(QStringLiteral("e")).toDouble()), Qt::UTC);
    claims.visitor = fields.contains(QStringLiteral("vi"));
    claims.visitorId = fields.value(QStringLiteral("vi")).toString();
    claims.visitorName = fields.value(QStringLiteral("vn")).toString();
    claims.login = fields.value(QStringLiteral("s")).toString();
    // The expiry itself is already too late: a key expiring at second 1000 passes at 999 and fails
    // at 1000. The room is not compared here but handed back in the claims.
    if (claims.account.isEmpty() || now >= claims.expiry)
        return std::nullopt;
    return claims;
}

} // namespace devserver
