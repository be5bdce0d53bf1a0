#pragma once

#include "model/QvliveModelLocator.h"
#include "platform/device/Clock.h"
#include "platform/device/FakeClock.h"
#include "platform/store/LocalStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh room model per test, on a fake clock and a store folder of its own. The room model is
// built before any base instance, as the application does.
class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::store::LocalStore::setDefaultFolder(m_dir.path());
        BaseModelLocator::destroyInstanceForTesting();
        QvliveModelLocator::destroyInstanceForTesting();
        model = QvliveModelLocator::getInstance();
    }
    void TearDown() override
    {
        // Timers are armed on the fake clock: the model goes first.
        QvliveModelLocator::destroyInstanceForTesting();
        BaseModelLocator::destroyInstanceForTesting();
        platform::store::LocalStore::setDefaultFolder(QString());
    }

    platform::device::FakeClock clock;
    platform::device::ClockScope clockScope{&clock};
    QTemporaryDir m_dir;
    QvliveModelLocator *model = nullptr;
};
