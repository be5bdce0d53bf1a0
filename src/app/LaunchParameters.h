#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCommandLineParser;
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
    // model's replaceNull, numbers are NaN when absent and 0 when empty. A userParameter of
    // exactly "debug" turns the debug output on; a browser naming chrome the wider text spacing.
    static void readParameters(QvliveModelLocator &model, const Source &source, bool hostingPage);
    // Reads the query of an opening link (the arguments joined with ","; the part after the
    // first "?"): pairs split at "&" and "=", names compared case-sensitively, values taken as
    // they stand, a later pair overwriting an earlier one, unknown names ignored.
    static void readInvokeLink(QvliveModelLocator &model, const QStringList &arguments);

    // The program's command-line options.
    static void addOptions(QCommandLineParser &parser);
    // The options given, as a parameter source.
    static Source fromCommandLine(const QCommandLineParser &parser);
    static constexpr const char *kLinkOption = "link";
};
