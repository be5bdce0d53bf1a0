#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace platform::http {

// A completed request: the reply body as it came.
struct HttpResult
{
    int status = 0;                     // HTTP status; 0 for a local file
    QByteArray body;
    QUrl url;                           // the address that answered (after redirects)

    QString text() const { return QString::fromUtf8(body); }
};

// A request that did not complete.
struct HttpFault
{
    enum class Reason {
        Refused,        // the address or request was not allowed to go out
        Network,        // no connection, connection lost, no such file, ...
        HttpStatus,     // the server answered with an error status
        Timeout,        // the transfer stayed silent too long
        TooLarge,       // the reply grew beyond the request's size limit
    };
    Reason reason = Reason::Network;
    int status = 0;                     // the HTTP status for HttpStatus
    QString message;                    // for the console; never shown to the user as it is
};

} // namespace platform::http
