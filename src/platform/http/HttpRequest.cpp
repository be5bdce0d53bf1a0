/*
 * Turns a request's description into what goes on the wire: verb, address and body, plus an
 * address for the console. Whether it carries a secret steers these choices, and
 * movesQueryToBody() is asked for both address and body, so a query stripped from the one is sent
 * in the other. Nothing is cached; changing a field changes the next answer.
 */
#include "platform/http/HttpRequest.h"

#include <QRandomGenerator>

#include <QUrlQuery>

#include <algorithm>

namespace platform::http {

namespace {

bool namesSecret(const QString &fieldName)
{
    // A name matches by substring in any letter case, so "newPassword" and "USER_PWD" both count.
    const QString name = fieldName.toLower();
    return name.contains(QLatin1String("password")) || name.contains(QLatin1String("pwd"))
        || name.contains(QLatin1String("passwd"));
}

// The variables a caller wrote into the address itself.
FormFields queryFields(const QUrl &url)
{
    FormFields fields;
    // Decoded here because encodeForm() escapes again; a kept "%20" would go out as "%2520".
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items)
        fields.append({name, value});
    return fields;
}

// A secret request's address variables travel in its POST form, ahead of the form's own.
bool movesQueryToBody(const HttpRequest &request)
{
    return !request.rawBody && request.url.hasQuery() && request.carriesSecret();
}

} // namespace

HttpRequest HttpRequest::get(const QUrl &url, const FormFields &form)
{
    HttpRequest r;
    r.url = url;
    r.form = form;
    return r;
}

HttpRequest HttpRequest::postForm(const QUrl &url, const FormFields &form)
{
    HttpRequest r = get(url, form);
    r.method = Method::Post;
    return r;
}

HttpRequest HttpRequest::postBytes(const QUrl &url, const QByteArray &body, const QByteArray &contentType)
{
    HttpRequest r;
    r.url = url;
    r.method = Method::Post;
    r.rawBody = true;
    r.body = body;
    r.contentType = contentType;
    return r;
}

HttpRequest HttpRequest::postFile(const QUrl &url, const QString &path, const QByteArray &contentType)
{
    HttpRequest r = postBytes(url, QByteArray(), contentType);
    r.bodyFile = path;
    return r;
}

FormFields HttpRequest::formFromValue(const Value &object)
{
    FormFields form;
    for (const value::Field &f : object.fields())
        form.append({f.first, f.second.toString()});
    return form;
}

QByteArray HttpRequest::encodeForm(const FormFields &form)
{
    QByteArray out;
    for (const auto &[name, value] : form) {
        // Even an empty name and value add '=', so out is empty only before the first pair.
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

bool HttpRequest::carriesSecret() const
{
    if (secret)
        return true;
    const auto named = [](const FormFields &fields) {
        return std::any_of(fields.begin(), fields.end(), [](const auto &field) { return namesSecret(field.first); });
    };
    return named(form) || named(queryFields(url));
}

bool HttpRequest::sendsAsPost() const
{
    // A secret GET with neither form fields nor a query has no variables to move and stays a GET.
    return method == Method::Post || (carriesSecret() && (!form.isEmpty() || url.hasQuery()));
}

QUrl HttpRequest::effectiveUrl() const
{
    if (movesQueryToBody(*this)) {
        QUrl u = url;
        // A null string removes the query together with its '?'.
        u.setQuery(QString());
        return u;
    }
    if (sendsAsPost() || form.isEmpty())
        return url;
    QUrl u = url;
    // Both halves are already percent-encoded, hence the strict mode below: "a=1" with a field b
    // of "x y" gives "a=1&b=x%20y".
    QByteArray query = u.query(QUrl::FullyEncoded).toLatin1();
    if (!query.isEmpty())
        query += '&';
    query += encodeForm(form);
    u.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return u;
}

QByteArray HttpRequest::effectiveBody() const
{
    if (!sendsAsPost())
        return {};
    if (rawBody)
        return body;
    // With "?a=1" in the address and b=2 in the form, a moved query gives "a=1&b=2".
    return encodeForm(movesQueryToBody(*this) ? queryFields(url) + form : form);
}

QString HttpRequest::loggableUrl() const
{
    // User information never reaches the console: it may hold a password.
    if (!carriesSecret())
        return effectiveUrl().toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded);
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::FullyEncoded);
}

QString HttpRequest::randomValue()
{
    // The value lies in [0, 1), written with up to 16 significant digits.
    return QString::number(QRandomGenerator::global()->generateDouble(), 'g', 16);
}

} // namespace platform::http
