#pragma once

#include "platform/value/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::store {

// Reads the JSON text that ValueJsonWriter writes (and any other well-formed JSON) into a Value.
// Field order is kept as written, which QJsonDocument would not do. Malformed or too deeply
// nested text gives no value and an error text; reading never throws.
class ValueJsonReader
{
public:
    static std::optional<Value> read(const QByteArray &json, QString *error = nullptr);

private:
    explicit ValueJsonReader(const QByteArray &json) : m_text(json) {}
    bool value(Value &out, int depth);
    bool object(Value &out, int depth);
    bool array(Value &out, int depth);
    bool string(QString &out);
    bool number(Value &out);
    bool literal(const char *word);
    bool hex4(char16_t &out);
    void skipSpace();
    bool fail(const char *what);
    static Value untag(Value object);

    const QByteArray &m_text;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace platform::store
