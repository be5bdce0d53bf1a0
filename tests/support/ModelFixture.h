#pragma once

#include "app/Lang.h"
#include "framework/BaseModelLocator.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Clock.h"
#include "platform/device/FakeClock.h"
#include "platform/events/EventDispatcher.h"
#include "platform/store/LocalStore.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh room model per test, on a fake clock and a store folder of its own. The room model is
// built before any base instance, as the application does. The language texts a test loads
// are gone after it, and so are the listeners `capture` added.
class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::store::LocalStore::setDefaultFolder(dir.path());
        BaseModelLocator::destroyInstanceForTesting();
        QvliveModelLocator::destroyInstanceForTesting();
        model = QvliveModelLocator::getInstance();
    }
    void TearDown() override
    {
        Lang::getInstance()->clearForTesting();
        // Timers are armed on the fake clock: the model goes first.
        QvliveModelLocator::destroyInstanceForTesting();
        BaseModelLocator::destroyInstanceForTesting();
        platform::store::LocalStore::setDefaultFolder(QString());
    }

    // Language entries that read `value`, where %1 stands for the entry's key: "&lt;%1&gt;"
    // shows "<Key>", so a test reads which text was shown.
    static QString textEntries(const QStringList &keys, const QString &value = QStringLiteral("&lt;%1&gt;"))
    {
        QString entries;
        for (const QString &key : keys)
            entries += QStringLiteral("<node key=\"%1\" value=\"%2\"/>").arg(key, value.arg(key));
        return entries;
    }

    // Replaces the language texts with `entries` (see textEntries).
    static void loadTexts(const QString &entries, const QString &language = QStringLiteral("en"))
    {
        const QString xml = QStringLiteral("<lang value=\"%1\">").arg(language) + entries + QStringLiteral("</lang>");
        Lang::getInstance()->clearForTesting();
        ASSERT_TRUE(Lang::getInstance()->addLang(xml.toUtf8()));
    }

    // Every event of that type dispatched from now on.
    std::shared_ptr<QList<platform::events::EventPtr>> capture(const QString &type)
    {
        auto seen = std::make_shared<QList<platform::events::EventPtr>>();
        platform::events::EventDispatcher::instance().addEventListener(
            type, [seen](const platform::events::EventPtr &event) { seen->append(event); }, 0, &listenerContext);
        return seen;
    }

    platform::device::FakeClock clock;
    platform::device::ClockScope clockScope{&clock};
    QTemporaryDir dir;
    QvliveModelLocator *model = nullptr;
    // Listeners the test adds with this context end with it.
    QObject listenerContext;
};
