// The developer's page: its two tiles switch the root view on a left click alone.

#include "support/ClickGestures.h"
#include "support/ServicesFixture.h"

#include "framework/RootViewStack.h"
#include "model/QvliveModelLocator.h"
#include "view/login/UITest.h"

class DeveloperPageTest : public ServicesTest
{
};

TEST_F(DeveloperPageTest, TheTilesActOnALeftClickAlone)
{
    UITest page;
    struct Tile { QWidget *tile; double view; };
    for (const Tile &t : {Tile{page.loginTile(), QvliveModelLocator::STATE_VIEW_LOGIN()},
                          Tile{page.img(), QvliveModelLocator::STATE_VIEW_ROOM()}}) {
        testsupport::expectOnlyALeftClickActs(
            t.tile, [] { RootViewStack::resetLastRequested(); }, [&] { return RootViewStack::lastRequested() == int(t.view); });
    }
}
