/*
 * Ties each top-level view state of the model to a function that builds its view, and registers
 * these with UIMain.
 */
#include "view/RootViews.h"

#include "app/UIMain.h"
#include "model/QvliveModelLocator.h"
#include "view/login/UIConnectError.h"
#include "view/login/UIInitialize.h"
#include "view/login/UILogin.h"
#include "view/login/UIRoomPassword.h"
#include "view/picker/PickerOpening.h"
#include "view/room/UIRoom.h"
#ifdef CLASSROOM_DEV_TEST_VIEW
#include "view/login/UITest.h"
#endif

namespace RootViews {

// Registering builds no view: each function creates a new one when it is called. A further
// top-level view needs its own state and a line here.
void install()
{
#ifdef CLASSROOM_DEV_TEST_VIEW
    UIMain::setViewFactory(int(QvliveModelLocator::STATE_VIEW_TEST()), [] { return new UITest; });
#endif
    UIMain::setViewFactory(int(QvliveModelLocator::STATE_VIEW_INITIALIZE()), [] { return new UIInitialize; });
    UIMain::setViewFactory(int(QvliveModelLocator::STATE_VIEW_LOGIN()), [] { return new UILogin; });
    UIMain::setViewFactory(int(QvliveModelLocator::STATE_VIEW_ROOM()), [] { return new UIRoom; });
    UIMain::setViewFactory(int(QvliveModelLocator::STATE_VIEW_ROOMPASSWORD()), [] { return new UIRoomPassword; });
    UIMain::setViewFactory(int(QvliveModelLocator::STATE_VIEW_CONNECTERROR()), [] { return new UIConnectError; });
    PickerOpening::install();
}

} // namespace RootViews
