#pragma once

#include "platform/value/Value.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace platform::http {

// Form variables in the order they are sent.
using FormFields = QList<QPair<QString, QString>>;

// What to send: a GET or POST of form variables, or a POST of raw bytes.
struct HttpRequest
{
    enum class Method { Get, Post };

    QUrl url;
    Method method = Method::Get;
    FormFields form;                    // GET: the query; POST: the form-encoded body
    bool rawBody = false;               // POST `body` as it is instead of the form
    QByteArray body;
    // With `rawBody`: the body is this local file's bytes instead, read piece by piece as the
    // transfer takes them (a large file is never held whole). An unreadable file is a fault.
    QString bodyFile;
    QByteArray contentType = "application/octet-stream";
    // The request carries a password or the like. Such a request always goes as a POST form and
    // its address and body never reach the console. A form field or address variable whose name
    // speaks of a password marks the request by itself.
    bool secret = false;
    // File addresses are fetched only for the program's own files (configuration, language files);
    // any other address must be http or https.
    bool allowLocalFiles = false;
    // Longest silence of the transfer before it fails; 0 takes the client's default.
    int timeoutMs = 0;
    // Largest reply body accepted; a longer reply is a fault, not a string of any size. 0 takes
    // the client's default.
    qint64 maxReplyBytes = 0;

    static HttpRequest get(const QUrl &url, const FormFields &form = {});
    // A fresh random value for the "rnd" field the web application's requests carry, so that no
    // cache between here and the server answers them.
    static QString randomValue();
    static HttpRequest postForm(const QUrl &url, const FormFields &form);
    static HttpRequest postBytes(const QUrl &url, const QByteArray &body,
                                 const QByteArray &contentType = "application/octet-stream");
    static HttpRequest postFile(const QUrl &url, const QString &path,
                                const QByteArray &contentType = "application/octet-stream");

    // The named fields of an object as form variables, each in its text form.
    static FormFields formFromValue(const Value &object);
    // Standard form encoding ("a=1&b=x%20y"); '+' and every reserved character are escaped.
    static QByteArray encodeForm(const FormFields &form);

    bool carriesSecret() const;
    // Where the request actually goes: GET variables appended to the query, unless the request
    // is secret, whose variables (those already in its address too) always travel in a POST body.
    bool sendsAsPost() const;
    QUrl effectiveUrl() const;
    QByteArray effectiveBody() const;
    // The address as the console may show it: never with user information, and without query
    // for a secret request.
    QString loggableUrl() const;
};

} // namespace platform::http
