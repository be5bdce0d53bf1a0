#pragma once

#include "app/AppModelServices.h"
#include "common/UIAlert.h"
#include "common/UITips.h"
#include "framework/RootViewStack.h"
#include "model/ModelNeighbours.h"
#include "support/ModelFixture.h"

#include <QHash>

// ModelTest's fresh room model with the application's services installed and a web
// configuration of the test's own (`config`). The alert, the tips and the model's neighbour
// hooks are reset after each test.
class ServicesTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        services.install();
        ModelNeighbours::configLookup = [this](const QString &key) { return config.value(key); };
        RootViewStack::resetLastRequested();
    }
    void TearDown() override
    {
        UIAlert::destroyForTesting();
        UITips::close();
        ModelNeighbours::reset();
        ModelTest::TearDown();
    }

    QHash<QString, QString> config;
    AppModelServices services;
};
