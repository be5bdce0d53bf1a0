/*
 * Carries launch values from a page, a command line or an opening link into the room model. One
 * table, kParameters, ties each name to its setter, and applyOne is the common way through it for
 * all three origins. Page and command line are first wrapped as a Source, which readParameters
 * asks name by name in table order; a link is split by linkPairs instead and applied in the order
 * of its pairs. A link from the command line passes linkFromCommandLine first, which may refuse
 * it.
 */
#include "app/LaunchParameters.h"

#include "model/QvliveConfigIntake.h"
#include "model/QvliveModelLocator.h"
#include "platform/value/Value.h"

#include <QCommandLineParser>
#include <QIODevice>
#include <QUrl>

#include <cmath>

namespace {

enum class Kind { Text, Number };
struct Parameter {
    const char *name;
    Kind kind;
    // Every setter is handed both forms of the value and takes the one it needs; the lambdas
    // capture nothing, so they fit a plain function pointer.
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
// readInvokeLink indexes the table up to this count, so it must not exceed the number of entries.
// A parameter that links may not set belongs after these.
constexpr int kLinkNames = 7;

double numberOf(const std::optional<QString> &value)
{
    // NaN marks an absent value and keeps it apart from a given zero.
    if (!value)
        return std::nan("");
    return QvliveConfigIntake::number(*value);
}

void applyOne(QvliveModelLocator &model, const Parameter &p, const std::optional<QString> &value)
{
    // An absent value goes through replaceNull as a null QString, so the setter is still called
    // and overwrites what the model held. Callers that want to keep the model's value must skip
    // the call, as readParameters does.
    const QString text = QvliveModelLocator::replaceNull(value.value_or(QString()));
    p.apply(model, text, numberOf(value));
}

} // namespace

void LaunchParameters::readParameters(QvliveModelLocator &model, const Source &source, bool hostingPage)
{
    for (const Parameter &p : kParameters) {
        // An empty Source is allowed and counts as having no parameters.
        const std::optional<QString> value = source ? source(QString::fromLatin1(p.name)) : std::nullopt;
        // A page hands over every parameter, an absent one as "absent"; a command line names
        // only what the user gave, and what was not given keeps the model's own value.
        if (!value && !hostingPage)
            continue;
        applyOne(model, p, value);
    }
    if (hostingPage) {
        model.setRoomWidth(numberOf(source ? source(QStringLiteral("roomWidth")) : std::nullopt));
        model.setRoomHeight(numberOf(source ? source(QStringLiteral("roomHeight")) : std::nullopt));
    }
    // Checked on the model after the loop, so a "debug" the model already held counts too when the
    // parameter was not given. Other values leave the debug flag as it is.
    if (model.userParameter() == QLatin1String("debug"))
        model.setDebugFlag(QStringLiteral("true"));
    if (hostingPage)
        QvliveConfigIntake::applyBrowser(model, source ? source(QStringLiteral("browser")).value_or(QString()) : QString());
}

QList<LaunchParameters::LinkPair> LaunchParameters::linkPairs(const QStringList &arguments)
{
    QList<LinkPair> pairs;
    if (arguments.isEmpty())
        return pairs;
    const QString joined = arguments.join(QLatin1Char(','));
    const int mark = joined.indexOf(QLatin1Char('?'));
    // Text without a "?" is taken as the query itself, so a bare "roomID=12" works like a full
    // link.
    const QString query = mark < 0 ? joined : joined.mid(mark + 1);
    for (const QString &pair : query.split(QLatin1Char('&'))) {
        // A pair without "=" has no value. The value is everything after the first "=" and is
        // percent-decoded, so a password or a room name may hold "=", "&" or any character.
        const int equals = pair.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? pair : pair.left(equals);
        // Decoding comes after both splits, so an encoded separator stays inside its value:
        // "roomID=12&password=a%3Db%26c" gives roomID "12" and password "a=b&c". Names are not
        // decoded, and a "+" stays a plus sign.
        const std::optional<QString> value =
            equals < 0 ? std::nullopt : std::optional<QString>(QUrl::fromPercentEncoding(pair.mid(equals + 1).toUtf8()));
        pairs.append({name, value});
    }
    return pairs;
}

bool LaunchParameters::linkCarriesPassword(const QString &link)
{
    // Uses the same splitting as readInvokeLink, so both see the same names. One non-empty
    // password is enough: "password=x&password=" still counts, although the later pair is empty.
    for (const LinkPair &pair : linkPairs({link}))
        if (pair.name == QLatin1String("password") && pair.value && !pair.value->isEmpty())
            return true;
    return false;
}

void LaunchParameters::readInvokeLink(QvliveModelLocator &model, const QStringList &arguments)
{
    for (const LinkPair &pair : linkPairs(arguments)) {
        for (int i = 0; i < kLinkNames; ++i) {
            if (pair.name == QLatin1String(kParameters[i].name)) {
                // Pairs are applied as they come, so "roomID=1&roomID=2" leaves 2. A bare
                // "visitorFlag" is applied as absent and sets NaN.
                applyOne(model, kParameters[i], pair.value);
                break;
            }
        }
    }
}

std::optional<QString> LaunchParameters::linkFromCommandLine(const QString &option, QIODevice *input, QString *error)
{
    // A missing input device gives an empty link, not an error. The read asks for one byte more
    // than the limit so that excess shows: an ASCII line of 65536 characters is accepted, one of
    // 65537 is refused.
    if (option == QLatin1String(kLinkFromInput)) {
        // The link comes on standard input, where other users of the machine cannot read it.
        QString link = input ? QString::fromUtf8(input->readLine(kMaxLinkLength + 1)).trimmed() : QString();
        if (link.size() > kMaxLinkLength) {
            if (error)
                *error = QStringLiteral("the link on standard input is too long");
            return std::nullopt;
        }
        return link;
    }
    // Checked before the link is returned, so a refused link never reaches the caller; no value
    // means refusal, while an empty option comes back as an empty link.
    if (linkCarriesPassword(option)) {
        if (error)
            *error = QStringLiteral("a link with a password is not accepted on the command line, where every user "
                                    "of this machine can read it; give it on standard input with --link -");
        return std::nullopt;
    }
    return option;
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
    parser.addOption({QString::fromLatin1(kLinkOption),
                      QStringLiteral("A link that opens the program; its query is read like the options above. "
                                     "\"-\" reads it from standard input, the only way to pass a link with a password."),
                      QStringLiteral("url")});
}

LaunchParameters::Source LaunchParameters::fromCommandLine(const QCommandLineParser &parser)
{
    QHash<QString, QString> values;
    for (const Parameter &p : kParameters) {
        const QString name = QString::fromLatin1(p.name);
        // The table also names password, which addOptions does not declare, so with those options
        // it stays absent here.
        if (parser.optionNames().contains(name) && parser.isSet(name))
            values.insert(name, parser.value(name));
    }
    // The lambda holds its own copy of the values, so the source stays usable after the parser is
    // gone. An option given with empty text is present and empty, not absent.
    return [values](const QString &name) -> std::optional<QString> {
        auto it = values.constFind(name);
        return it == values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    };
}
