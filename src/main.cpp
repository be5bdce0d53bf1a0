// The classroom client: starts the application object in its main window.
#include "app/AppPlatform.h"
#include "app/DOZoriDidiro.h"
#include "app/InvokeLinkChannel.h"
#include "app/LaunchParameters.h"
#include "app/ProgramLocation.h"
#include "assets/AssetLocator.h"
#include "control/QvliveController.h"
#include "skins/AppStyleSheet.h"
#include "view/RootViews.h"
#ifdef CLASSROOM_TEST_HOOK
#include "testhook/ClientTestHook.h"
#include "testhook/ClientTestKeyring.h"
#include "testhook/ClientTestTimings.h"
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <cstdio>
#include <optional>

namespace {

void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Live online-classroom client."));
    parser.addHelpOption();
    LaunchParameters::addOptions(parser);
    parser.addOption({QStringLiteral("assets"), QStringLiteral("Folder of the program's assets (images, configuration, language files)."),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("verbose"),
                      QStringLiteral("Print what the program does: web requests, connections, loading. Without it only "
                                     "errors and warnings are printed (to standard error); the Qt logging rules "
                                     "(QT_LOGGING_RULES, e.g. \"default.info=true\") override both.")});
}

// Progress messages (debug and information) are for developers: a user's console shows only
// what went wrong. Rules from the environment still decide over these.
void keepConsoleQuietUnlessVerbose(const QCommandLineParser &parser)
{
    if (!parser.isSet(QStringLiteral("verbose")))
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.info=false"));
}

// Whether the command line asks for the option list (not --help-all, which lists the display
// options too and so needs the display).
bool asksForHelp(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-?")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (asksForHelp(argc, argv)) {
        // The option list needs no display: answer before connecting to one, so that it works
        // in a terminal without a desktop too.
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("classroom"));
        QCommandLineParser parser;
        describeOptions(parser);
        parser.parse(core.arguments());
        parser.showHelp(0);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("classroom"));
    QApplication::setQuitOnLastWindowClosed(false);     // the window may sit in the tray

    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);
    keepConsoleQuietUnlessVerbose(parser);

    if (parser.isSet(QStringLiteral("assets"))) {
        // Without its folder the program has no images, configuration or language files: say
        // so once instead of once per missing picture.
        const QString folder = parser.value(QStringLiteral("assets"));
        if (!QFileInfo(folder).isDir()) {
            std::fprintf(stderr, "classroom: the assets folder %s does not exist\n", qPrintable(QDir::toNativeSeparators(folder)));
            return 2;
        }
        AssetLocator::setRoot(folder);
    }
    QString linkError;
    QFile input;
    const bool linkOnInput = parser.value(QString::fromLatin1(LaunchParameters::kLinkOption)) ==
                             QLatin1String(LaunchParameters::kLinkFromInput);
    if (linkOnInput)
        input.open(stdin, QIODevice::ReadOnly);
    const std::optional<QString> link = LaunchParameters::linkFromCommandLine(
        parser.value(QString::fromLatin1(LaunchParameters::kLinkOption)), linkOnInput ? &input : nullptr, &linkError);
    if (!link) {
        std::fprintf(stderr, "classroom: %s\n", qPrintable(linkError));
        return 2;
    }
    // A client of this user runs already: it comes to the front and takes the link, and this
    // start ends.
    const QString channelName = InvokeLinkChannel::defaultName();
    if (InvokeLinkChannel::forward(channelName, *link))
        return 0;
    // The web configuration and the language files are the program's own files, next to its
    // images.
    ProgramLocation::setBase(QUrl::fromLocalFile(QDir(AssetLocator::root()).absolutePath() + QLatin1Char('/')));
    AppStyleSheet::registerOnce(app);
    RootViews::install();

    // The table of event types and their commands: what the views' and the server's events run.
    QvliveController controller;
    QtAppPlatform platform;
    DOZoriDidiro application(platform);
    application.setLaunchSource(LaunchParameters::fromCommandLine(parser));
    application.setInvokeLink(*link);
    InvokeLinkChannel channel;
    QObject::connect(&channel, &InvokeLinkChannel::linkReceived, &application,
                     [&application](const QString &received) { application.laterStartHandler(received); });
    if (!channel.listen(channelName))
        qWarning() << "links of later starts cannot reach this client";
#ifdef CLASSROOM_TEST_HOOK
    ClientTestHook testHook;
    testHook.listenFromEnvironment();
    // The end-to-end tests keep the remembered password in a keyring of their own.
    ClientTestKeyring testKeyring;
    std::optional<platform::device::CredentialStoreScope> testKeyringScope;
    if (testKeyring.connectFromEnvironment())
        testKeyringScope.emplace(&testKeyring);
    ClientTestTimings::applyFromEnvironment();
#endif
    application.start();
    return app.exec();
}
