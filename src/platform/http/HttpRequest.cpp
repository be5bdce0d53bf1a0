#include "platform/http/HttpRequest.h"

#include <QUrlQuery>

namespace platform::http {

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
    for (const auto &field : form) {
        const QString name = field.first.toLower();
        if (name.contains(QLatin1String("password")) || name.contains(QLatin1String("pwd"))
            || name.contains(QLatin1String("passwd")))
            return true;
    }
    return false;
}

bool HttpRequest::sendsAsPost() const
{
    return method == Method::Post || (carriesSecret() && !form.isEmpty());
}

QUrl HttpRequest::effectiveUrl() const
{
    if (sendsAsPost() || form.isEmpty())
        return url;
    QUrl u = url;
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
    return rawBody ? body : encodeForm(form);
}

QString HttpRequest::loggableUrl() const
{
    if (!carriesSecret())
        return effectiveUrl().toString(QUrl::FullyEncoded);
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::FullyEncoded);
}

} // namespace platform::http
