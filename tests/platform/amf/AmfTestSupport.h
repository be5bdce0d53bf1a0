/*
 * Gives the AMF tests short builders for objects and arrays, and one check that runs a table of
 * Golden entries through an encoder and a decoder passed as function pointers.
 */
#pragma once

#include "support/HexBytes.h"
#include "platform/amf/Amf.h"
#include "platform/value/Value.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace amftest {

using ::hex;

inline platform::Value obj(std::initializer_list<std::pair<const char *, platform::Value>> fields,
                           const QString &className = QString())
{
    platform::Value v = platform::Value::object(className);
    for (const auto &[name, value] : fields)
        v.set(QString::fromUtf8(name), value);
    return v;
}

inline platform::Value arr(std::initializer_list<platform::Value> items)
{
    return platform::Value::array(QList<platform::Value>(items));
}

// One value and the exact bytes it is written as on its own.
struct Golden
{
    const char *name;
    platform::Value value;
    // Hex text for hex(), which accepts spaces between groups.
    const char *bytes;
};

// Writing each value gives exactly its bytes, and reading the bytes gives the value back.
inline void expectGoldenBothWays(const std::vector<Golden> &goldens,
                                 QByteArray (*encode)(const platform::Value &),
                                 platform::amf::DecodeResult (*decodeAll)(const QByteArray &, qsizetype, qsizetype))
{
    for (const Golden &g : goldens) {
        SCOPED_TRACE(g.name);
        const QByteArray bytes = hex(g.bytes);
        // Both sides are compared as spaced hex so that a mismatch prints readable bytes.
        EXPECT_EQ(encode(g.value).toHex(' '), bytes.toHex(' '));
        // Default arguments are not part of a function pointer's type, so the last two have to be
        // given here.
        const platform::amf::DecodeResult decoded = decodeAll(bytes, 0, -1);
        // An ASSERT returns from this helper, which skips the remaining entries but does not stop
        // the calling test.
        ASSERT_TRUE(decoded.ok()) << decoded.failure.message.toStdString();
        ASSERT_EQ(decoded.values.size(), 1);
        EXPECT_EQ(decoded.values.first(), g.value);
        EXPECT_EQ(decoded.consumed, bytes.size());
    }
}

} // namespace amftest
