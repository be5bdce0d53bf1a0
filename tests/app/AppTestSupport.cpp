/*
 * Gives start-up tests a known beginning: a temporary folder laid out like a program location, and
 * a reset of the state shared across the process. Building a site points the program location at
 * its folder, and a full reset clears that again, so reset before building the site, not after.
 */
#include "AppTestSupport.h"

#include "app/Lang.h"
#include "app/ProgramLocation.h"
#include "app/WebConfig.h"
#include "common/PopUpManager.h"
#include "common/ShareObjUtil.h"
#include "platform/store/LocalStore.h"
#include "common/UIAlert.h"
#include "framework/BaseModelLocator.h"
#include "model/QvliveModelLocator.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
// Creates missing folders and replaces an existing file, so a language can be rewritten during a
// test. If the file can't be opened, nothing is written and no error is reported.
void writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}
} // namespace

SampleSite::SampleSite(const QString &configBody, const QStringList &languages)
{
    writeFile(m_dir.filePath("webConfig.xml"), "<?xml version=\"1.0\"?><config>" + configBody + "</config>");
    for (const QString &code : languages)
        writeLanguage(code, "<node key=\"Tip1\" value=\"" + code + " one\"/><node key=\"Tip2\" value=\"" + code
                                + " two\"/><node key=\"UIInitialize_LoadingResources\" value=\"...\"/>");
    // The closing slash marks a folder; without it, resolving a relative address would replace the
    // folder's own name.
    ProgramLocation::setBase(QUrl::fromLocalFile(m_dir.path() + "/"));
}

// For zh_CN the file is lang/zh_CN/zh_CN.xml. The nodes go in as given, so they must already be
// valid XML.
void SampleSite::writeLanguage(const QString &code, const QString &nodes)
{
    writeFile(m_dir.filePath("lang/" + code + "/" + code + ".xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><lang value=\"" + code + "\">" + nodes + "</lang>");
}

void resetModels()
{
    QvliveModelLocator::destroyInstanceForTesting();
    BaseModelLocator::destroyInstanceForTesting();
}

void resetApplicationState()
{
    UIAlert::destroyForTesting();
    WebConfig::destroyInstanceForTesting();
    Lang::getInstance()->clearForTesting();
    resetModels();
    QvliveModelLocator::setDEFAULT_AUDIO_GAIN(50);
    ProgramLocation::setBase({});
    PopUpManager::setApplication(nullptr);
    // The local stores of the tests live in a folder of their own, empty at every start.
    static QTemporaryDir stores;
    // The folder object is static so that it outlives this call; a plain local would delete the
    // folder on return. Later resets in the same process reuse it.
    platform::store::LocalStore::setDefaultFolder(stores.path());
    ShareObjUtil::clear();
}
