/*
 * Decides which shared files are listed and cleans up records sent by participants. admit checks
 * the address against the hosts collected by fileHosts before it writes anything, so a refused
 * record keeps its values, and an accepted one is normalised in place.
 */
#include "model/ShareFileAdmission.h"

#include "platform/http/WebUrl.h"
#include "vo/Room.h"
#include "vo/ShareFile.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
// A page count or page number: whole, from `low` to the most a file may have; anything that is
// no number takes `low`.
double bounded(double value, double low)
{
    // NaN would pass through the clamp unchanged, so it is caught first; an infinite value also
    // takes `low`, not the maximum.
    if (!std::isfinite(value))
        return low;
    // With `low` 1, 3.9 becomes 3, -5 becomes 1 and 20000 becomes 10000.
    return std::clamp(std::trunc(value), low, ShareFileAdmission::kMaxPages);
}
} // namespace

QStringList ShareFileAdmission::fileHosts(const Room &room)
{
    QStringList hosts;
    for (const QString &address : {room.fileServer(), room.fileRootDir(), room.photographURL(), room.photographPath()}) {
        const QString host = QUrl(address).host().toLower();
        if (!host.isEmpty() && !hosts.contains(host))
            hosts << host;
    }
    return hosts;
}

QString ShareFileAdmission::plainName(const QString &name)
{
    QString out = name;
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return out;
}

bool ShareFileAdmission::visibleTo(const QString &owner, double publicFile, const std::optional<QString> &selfId, bool admin)
{
    // With nobody signed in, `selfId` holds no value and matches no owner, not even an empty one.
    return publicFile == 1 || owner == QLatin1String("0") || (selfId && owner == *selfId) || admin;
}

bool ShareFileAdmission::admit(ShareFile &file, const Room &room)
{
    const QUrl url(file.url());
    if (!platform::http::isWebUrl(url) || !fileHosts(room).contains(url.host().toLower()))
        return false;
    file.setCount(bounded(file.count(), 0));
    // Page numbers start at 1 although a count may be 0, so a record with no pages still gets
    // current page 1.
    file.setCurrentCount(bounded(file.currentCount(), 1));
    file.setPublicFile(file.publicFile() == 1 ? 1 : 0);
    file.setFileName(plainName(file.fileName()));
    return true;
}
