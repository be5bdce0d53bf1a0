// The classroom client: starts the application object in its main window.
#include "app/AppPlatform.h"
#include "app/DOZoriDidiro.h"
#include "app/LaunchParameters.h"
#include "app/ProgramLocation.h"
#include "assets/AssetLocator.h"
#include "skins/AppStyleSheet.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QUrl>

namespace {

void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Live online-classroom client."));
    parser.addHelpOption();
    LaunchParameters::addOptions(parser);
    parser.addOption({QStringLiteral("assets"), QStringLiteral("Folder of the program's assets (images, configuration, language files)."),
                      QStringLiteral("dir")});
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

    if (parser.isSet(QStringLiteral("assets")))
        AssetLocator::setRoot(parser.value(QStringLiteral("assets")));
    // The web configuration and the language files are the program's own files, next to its
    // images.
    ProgramLocation::setBase(QUrl::fromLocalFile(QDir(AssetLocator::root()).absolutePath() + QLatin1Char('/')));
    AppStyleSheet::registerOnce(app);

    QtAppPlatform platform;
    DOZoriDidiro application(platform);
    application.setLaunchSource(LaunchParameters::fromCommandLine(parser));
    application.setInvokeLink(parser.value(QString::fromLatin1(LaunchParameters::kLinkOption)));
    application.start();
    return app.exec();
}
