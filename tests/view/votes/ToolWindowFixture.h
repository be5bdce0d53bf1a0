/*
 * Gives each test a stage widget registered with PopUpManager on top of the model that ModelTest
 * prepares, and takes both down in reverse order. The windows are reached through their static
 * win() pointers, so teardown can delete whatever a test opened without the test keeping track.
 */
#pragma once

#include "support/ModelFixture.h"

#include "common/PopUpManager.h"
#include "common/UIAlert.h"
#include "skins/AppStyleSheet.h"
#include "view/listen/UIListeningWin.h"
#include "view/rollcall/UIRollcallInfoWin.h"
#include "view/rollcall/UIRollcallWin.h"
#include "view/vote/UIVoteInfoWin.h"
#include "view/vote/UIVoteResultWin.h"
#include "view/vote/UIVoteWin.h"

#include <QApplication>
#include <QLabel>

#include <memory>

// A stage 1025 x 700 as the application's top-level view, with the style sheet; the tool
// windows a test made are gone after it.
class ToolWindowTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        AppStyleSheet::registerOnce(*qApp);
        stage = std::make_unique<QWidget>();
        stage->setObjectName(QString::fromLatin1(AppStyleSheet::kApplicationRoot));
        stage->resize(1025, 700);
        PopUpManager::setApplication(stage.get());
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so windows the test never opened need no check.
        // The stage goes after them, once PopUpManager has let go of it.
        delete UIVoteInfoWin::win();
        delete UIVoteWin::win();
        delete UIVoteResultWin::win();
        delete UIRollcallInfoWin::win();
        delete UIRollcallWin::win();
        delete UIListeningWin::win();
        UIAlert::destroyForTesting();
        PopUpManager::setApplication(nullptr);
        stage.reset();
        ModelTest::TearDown();
    }
    static QString alertText() { return UIAlert::win() && UIAlert::isShowing() ? UIAlert::win()->message()->text() : QString(); }
    std::unique_ptr<QWidget> stage;
};

