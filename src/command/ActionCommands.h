#pragma once

// The classroom's action commands. They differ only in the event class they send, so each is
// the one action command made for its event class.

#include "command/ActionCommand.h"

#include "event/AutoMicEvent.h"
#include "event/BufferEvent.h"
#include "event/CallEvent.h"
#include "event/ChangeLayoutEvent.h"
#include "event/ChangeModeEvent.h"
#include "event/ControlVideoEvent.h"
#include "event/DibblingEvent.h"
#include "event/DissolveEvent.h"
#include "event/DragVideoEvent.h"
#include "event/ForbidPrivateChatEvent.h"
#include "event/HandwriteEvent.h"
#include "event/HoldVideoEvent.h"
#include "event/HoldVideosEvent.h"
#include "event/HugVideoEvent.h"
#include "event/HugVideosEvent.h"
#include "event/KickEvent.h"
#include "event/LimitDeviceEvent.h"
#include "event/LimitManageEvent.h"
#include "event/LimitMessageEvent.h"
#include "event/ListenEvent.h"
#include "event/LockEvent.h"
#include "event/MonitorEvent.h"
#include "event/OnMicEvent.h"
#include "event/PollingEvent.h"
#include "event/PublishEvent.h"
#include "event/QueueMicEvent.h"
#include "event/RemoteSettingEvent.h"
#include "event/RollcallEvent.h"
#include "event/ScaleEvent.h"
#include "event/ScreenCapEvent.h"
#include "event/ShareFileEvent.h"
#include "event/SynchEvent.h"
#include "event/SysLockEvent.h"
#include "event/SynchOperateEvent.h"
#include "event/VoteEvent.h"
#include "event/WhiteBoardTabEvent.h"

using HugVideoCommand = RemoteActionCommand<HugVideoEvent>;
// A vote or a roll call the user answered must not be lost without a word.
using RollcallCommand = ReportedActionCommand<RollcallEvent>;
using LimitDeviceCommand = RemoteActionCommand<LimitDeviceEvent>;
using ChangeLayoutCommand = RemoteActionCommand<ChangeLayoutEvent>;
using PublishCommand = RemoteActionCommand<PublishEvent>;
using HoldVideoCommand = RemoteActionCommand<HoldVideoEvent>;
using LimitManageCommand = RemoteActionCommand<LimitManageEvent>;
using DragVideoCommand = RemoteActionCommand<DragVideoEvent>;
using ChangeModeCommand = RemoteActionCommand<ChangeModeEvent>;
using ShareFileCommand = RemoteActionCommand<ShareFileEvent>;
using BufferCommand = RemoteActionCommand<BufferEvent>;
using HoldVideosCommand = RemoteActionCommand<HoldVideosEvent>;
using AutoMicCommand = RemoteActionCommand<AutoMicEvent>;
using HandwriteCommand = RemoteActionCommand<HandwriteEvent>;
using CallCommand = RemoteActionCommand<CallEvent>;
using ControlVideoCommand = RemoteActionCommand<ControlVideoEvent>;
using DibblingCommand = RemoteActionCommand<DibblingEvent>;
using DissolveCommand = RemoteActionCommand<DissolveEvent>;
using ForbidPrivateChatCommand = RemoteActionCommand<ForbidPrivateChatEvent>;
using HugVideosCommand = RemoteActionCommand<HugVideosEvent>;
using KickCommand = RemoteActionCommand<KickEvent>;
using LimitMessageCommand = RemoteActionCommand<LimitMessageEvent>;
using ListenCommand = RemoteActionCommand<ListenEvent>;
using LockCommand = RemoteActionCommand<LockEvent>;
using OnMicCommand = RemoteActionCommand<OnMicEvent>;
using PollingCommand = RemoteActionCommand<PollingEvent>;
using QueueMicCommand = RemoteActionCommand<QueueMicEvent>;
using RemoteSettingCommand = RemoteActionCommand<RemoteSettingEvent>;
using ScaleCommand = RemoteActionCommand<ScaleEvent>;
using ScreenCapCommand = RemoteActionCommand<ScreenCapEvent>;
using SynchCommand = RemoteActionCommand<SynchEvent>;
using SynchOperateCommand = RemoteActionCommand<SynchOperateEvent>;
using VoteCommand = ReportedActionCommand<VoteEvent>;
using WhiteBoardTabCommand = RemoteActionCommand<WhiteBoardTabEvent>;
using SysLockCommand = RemoteActionCommand<SysLockEvent>;
using MonitorCommand = RemoteActionCommand<MonitorEvent>;
