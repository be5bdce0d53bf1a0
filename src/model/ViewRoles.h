#pragma once

#include <QPointer>
#include <QWidget>

// The views the room model drives are registered on it as QWidget references; each view that
// the model asks something of also implements the small interface of its role (declared beside
// this header), and the model reaches it only through that interface. Null when no view is
// registered or the registered one does not play the role.
template <typename Role>
Role *viewRole(const QPointer<QWidget> &view)
{
    return dynamic_cast<Role *>(view.data());
}
