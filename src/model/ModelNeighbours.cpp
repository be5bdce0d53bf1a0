#include "model/ModelNeighbours.h"

#include "app/DOZoriDidiro.h"
#include "app/Lang.h"
#include "app/WebConfig.h"
#include "common/RequestUtil.h"
#include "model/QvliveModelLocator.h"

namespace {

DOZoriDidiro *application()
{
    return qobject_cast<DOZoriDidiro *>(QvliveModelLocator::getInstance()->app().data());
}

} // namespace

QString ModelNeighbours::config(const QString &key)
{
    if (configLookup)
        return QvliveModelLocator::replaceNull(configLookup(key));
    if (!WebConfig::exists())
        return QString();
    return QvliveModelLocator::replaceNull(WebConfig::getInstance()->key(key));
}

QString ModelNeighbours::lang(const QString &key)
{
    return Lang::getInstance()->getString(key);
}

QString ModelNeighbours::langs(const QString &key, const QList<platform::Value> &values)
{
    return Lang::getInstance()->getStrings(key, values);
}

void ModelNeighbours::reset()
{
    configLookup = {};
    pageCall = {};
    exitClient = {};
    saveFile = {};
    prefetch = {};
    playSound = {};
    cameraCount = [] { return 0; };
    microphoneCount = [] { return 0; };
}

bool ModelNeighbours::callPage(const QString &function, const QString &argument)
{
    // Without a hook there is no hosting page: this program runs as a window of its own.
    return pageCall ? pageCall(function, argument) : false;
}

void ModelNeighbours::exitApplication()
{
    if (exitClient) {
        exitClient();
        return;
    }
    if (auto *app = application())
        app->exitClient();
}

bool ModelNeighbours::offerDownload(const QUrl &url, const QString &fileName)
{
    if (saveFile)
        return saveFile(url, fileName);
    auto *app = application();
    if (!app)
        return false;
    app->downloadFile(url.toString(), fileName);
    return true;
}

void ModelNeighbours::fetchAhead(const QUrl &url)
{
    if (prefetch) {
        prefetch(url);
        return;
    }
    RequestUtil::requestURL(url.toString(), [](const QString &) {}, false);
}

void ModelNeighbours::ring(const QUrl &url, int loop)
{
    if (playSound)
        playSound(url, loop);
}
