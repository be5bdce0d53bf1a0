/*
 * Takes the control's enabled state and tip from one DeviceBanLock answer; the model is read once
 * per call, so a later change needs another call.
 */
#include "viewkit/OwnSwitchLock.h"

#include "viewkit/ViewSupport.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QWidget>

bool OwnSwitchLock::show(QWidget *control, DeviceBanLock::Device device, const QString &ordinaryTip)
{
    const QvliveModelLocator *model = ViewSupport::model();
    const bool locked = DeviceBanLock::locks(model->currentUser().get(), model->currentRoom().get(), device);
    control->setEnabled(!locked);
    control->setToolTip(locked ? ViewSupport::text(DeviceBanLock::tipKey(device)) : ordinaryTip);
    return locked;
}
