#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCommandLineParser;
class QIODevice;
class QvliveModelLocator;

// The values that send a user straight into a room: room number, account, language, listener
// flag, ... They come from a hosting page's parameters, from the query of a link that opens the
// program, or, in this program, from its command line (--roomID, --account, --lang, ...; a
// link given with --link is read like an opening link).
class LaunchParameters
{
public:
    // A parameter's value; no value when the parameter is absent.
    using Source = std::function<std::optional<QString>(const QString &name)>;

    // Reads lang, roomID, account, password, visitorFlag, encryptPwdFlag and userParameter (and,
    // for a hosting page, roomWidth, roomHeight and browser) in that order: texts pass the
    // model's replaceNull, numbers are NaN when absent and 0 when empty. Outside a hosting page
    // only the parameters given are read; the others leave the model alone. A userParameter of
    // exactly "debug" turns the debug output on; a browser naming chrome the wider text spacing.
    static void readParameters(QvliveModelLocator &model, const Source &source, bool hostingPage);

    // One name and value of an opening link's query; no value for a pair without "=".
    struct LinkPair {
        QString name;
        std::optional<QString> value;
    };
    // The pairs of an opening link's query (the arguments joined with ","; the part after the
    // first "?"), split at "&"; each pair split at its first "=", its value percent-decoded.
    static QList<LinkPair> linkPairs(const QStringList &arguments);
    // Whether the link names a non-empty password.
    static bool linkCarriesPassword(const QString &link);
    // Reads an opening link: names compared case-sensitively, a later pair overwriting an
    // earlier one, unknown names ignored.
    static void readInvokeLink(QvliveModelLocator &model, const QStringList &arguments);

    // The link of the --link option: "-" reads one line from `input`; a link given on the
    // command line itself is refused (no value, `error` says why) when it carries a password,
    // because every user of the machine can read a process's command line.
    static std::optional<QString> linkFromCommandLine(const QString &option, QIODevice *input, QString *error);
    static constexpr const char *kLinkFromInput = "-";
    static constexpr int kMaxLinkLength = 64 * 1024;

    // The program's command-line options.
    static void addOptions(QCommandLineParser &parser);
    // The options given, as a parameter source.
    static Source fromCommandLine(const QCommandLineParser &parser);
    static constexpr const char *kLinkOption = "link";
};
