#include "app/LaunchParameters.h"

#include "model/QvliveConfigIntake.h"
#include "model/QvliveModelLocator.h"
#include "platform/value/Value.h"

#include <QCommandLineParser>

#include <cmath>

namespace {

enum class Kind { Text, Number };
struct Parameter {
    const char *name;
    Kind kind;
    void (*apply)(QvliveModelLocator &m, const QString &text, double number);
};

// The order is the order of reading; the first seven are also the names of an opening link.
const Parameter kParameters[] = {
    {"lang", Kind::Text, [](QvliveModelLocator &m, const QString &t, double) { m.setCurrentLang(t); }},
    {"roomID", Kind::Text, [](QvliveModelLocator &m, const QString &t, double) { m.setRoomID(t); }},
    {"account", Kind::Text, [](QvliveModelLocator &m, const QString &t, double) { m.setAccount(t); }},
    {"password", Kind::Text, [](QvliveModelLocator &m, const QString &t, double) { m.setPassword(t); }},
    {"visitorFlag", Kind::Number, [](QvliveModelLocator &m, const QString &, double n) { m.setVisitorFlag(n); }},
    {"encryptPwdFlag", Kind::Number, [](QvliveModelLocator &m, const QString &, double n) { m.setEncryptPwdFlag(n); }},
    {"userParameter", Kind::Text, [](QvliveModelLocator &m, const QString &t, double) { m.setUserParameter(t); }},
};
constexpr int kLinkNames = 7;

double numberOf(const std::optional<QString> &value)
{
    if (!value)
        return std::nan("");
    return QvliveConfigIntake::number(*value);
}

void applyOne(QvliveModelLocator &model, const Parameter &p, const std::optional<QString> &value)
{
    const QString text = QvliveModelLocator::replaceNull(value.value_or(QString()));
    p.apply(model, text, numberOf(value));
}

} // namespace

void LaunchParameters::readParameters(QvliveModelLocator &model, const Source &source, bool hostingPage)
{
    for (const Parameter &p : kParameters)
        applyOne(model, p, source ? source(QString::fromLatin1(p.name)) : std::nullopt);
    if (hostingPage) {
        model.setRoomWidth(numberOf(source ? source(QStringLiteral("roomWidth")) : std::nullopt));
        model.setRoomHeight(numberOf(source ? source(QStringLiteral("roomHeight")) : std::nullopt));
    }
    if (model.userParameter() == QLatin1String("debug"))
        model.setDebugFlag(QStringLiteral("true"));
    if (hostingPage)
        QvliveConfigIntake::applyBrowser(model, source ? source(QStringLiteral("browser")).value_or(QString()) : QString());
}

void LaunchParameters::readInvokeLink(QvliveModelLocator &model, const QStringList &arguments)
{
    if (arguments.isEmpty())
        return;
    const QString joined = arguments.join(QLatin1Char(','));
    const int mark = joined.indexOf(QLatin1Char('?'));
    const QString query = mark < 0 ? joined : joined.mid(mark + 1);
    for (const QString &pair : query.split(QLatin1Char('&'))) {
        const QStringList parts = pair.split(QLatin1Char('='));
        const QString name = parts.value(0);
        // A pair without "=" has no value; the value ends at a second "=".
        const std::optional<QString> value = parts.size() > 1 ? std::optional<QString>(parts.at(1)) : std::nullopt;
        for (int i = 0; i < kLinkNames; ++i) {
            if (name == QLatin1String(kParameters[i].name)) {
                applyOne(model, kParameters[i], value);
                break;
            }
        }
    }
}

void LaunchParameters::addOptions(QCommandLineParser &parser)
{
    // No password option: a command line can be read by every user of the machine.
    parser.addOption({QStringLiteral("lang"), QStringLiteral("Language code, for example zh_CN or en_US."), QStringLiteral("code")});
    parser.addOption({QStringLiteral("roomID"), QStringLiteral("Room number to enter."), QStringLiteral("id")});
    parser.addOption({QStringLiteral("account"), QStringLiteral("Account to log in with."), QStringLiteral("account")});
    parser.addOption({QStringLiteral("visitorFlag"), QStringLiteral("1 to enter as a listener."), QStringLiteral("flag")});
    parser.addOption({QStringLiteral("encryptPwdFlag"), QStringLiteral("Password form flag passed on to the login."), QStringLiteral("flag")});
    parser.addOption({QStringLiteral("userParameter"), QStringLiteral("Value passed on with the web requests (\"debug\" turns the debug output on)."), QStringLiteral("value")});
    parser.addOption({QString::fromLatin1(kLinkOption), QStringLiteral("A link that opens the program; its query is read like the options above."), QStringLiteral("url")});
}

LaunchParameters::Source LaunchParameters::fromCommandLine(const QCommandLineParser &parser)
{
    QHash<QString, QString> values;
    for (const Parameter &p : kParameters) {
        const QString name = QString::fromLatin1(p.name);
        if (parser.optionNames().contains(name) && parser.isSet(name))
            values.insert(name, parser.value(name));
    }
    return [values](const QString &name) -> std::optional<QString> {
        auto it = values.constFind(name);
        return it == values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    };
}
