#pragma once

// Types of the room model's properties. Records, platform media objects and connections are
// held by shared pointer so that a property compares by identity; views are held by QPointer so
// that a reference never dangles once its view is gone.

#include "model/ColorMatrixFilter.h"
#include "model/TaskList.h"
#include "platform/binding/ObservableList.h"
#include "platform/device/Timer.h"
#include "platform/value/Value.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <memory>

class User;
class Room;
class ShareFile;
class Vote;
class LoaderSwf;

namespace platform::net {
class NetConnection;
}
namespace platform::media {
class Camera;
class Microphone;
class SoundChannel;
class H264Settings;
}

namespace qvlive {

using UserPtr = std::shared_ptr<User>;
using RoomPtr = std::shared_ptr<Room>;
using ShareFilePtr = std::shared_ptr<ShareFile>;
using VotePtr = std::shared_ptr<Vote>;
using LoaderSwfPtr = std::shared_ptr<LoaderSwf>;
// Entries of the room's lists are server values read by field name.
using ValueList = platform::binding::ObservableList<platform::Value>;
using ListPtr = std::shared_ptr<ValueList>;
using TimerPtr = std::shared_ptr<platform::device::Timer>;
using NetConnectionPtr = std::shared_ptr<platform::net::NetConnection>;
using CameraPtr = std::shared_ptr<platform::media::Camera>;
using MicrophonePtr = std::shared_ptr<platform::media::Microphone>;
using SoundChannelPtr = std::shared_ptr<platform::media::SoundChannel>;
using H264SettingsPtr = std::shared_ptr<platform::media::H264Settings>;
using FilterList = QList<ColorMatrixFilter>;
using TaskListPtr = std::shared_ptr<TaskList>;

// The concrete view classes live above the model; a reference is typed as a plain widget here
// and cast by the code that drives the view. Null until the view registers itself.
using ViewRef = QPointer<QWidget>;
// Objects owned elsewhere (the application object, the player's media engine) are referenced
// weakly as well.
using ObjectRef = QPointer<QObject>;

inline double nan() { return std::nan(""); }

// A new, empty observable list without sort (the initial value of every list property).
inline ListPtr newList() { return std::make_shared<ValueList>(); }
inline TaskListPtr newTaskList() { return std::make_shared<TaskList>(); }
// The grey filter that views put on controls the current user may not use.
inline FilterList greyFilterList() { return {ColorMatrixFilter::grey()}; }

} // namespace qvlive
