/*
 * Describes part of the room model's properties as two X-macro tables. Each macro takes the name
 * of another macro, P, and applies it to each row, so one table can serve to produce fields,
 * accessors or initial values, depending on the P passed in. Including the header creates no
 * objects by itself; types and initial expressions take effect where a table is expanded. The two
 * tables are separate because their rows belong at different places in the declaration order, with
 * the player state between them. A row added, moved or retyped here therefore changes the result
 * of each expansion of its table.
 */
#pragma once

// Room model state, sixth block: the grey filter, the periodic task list, the references through
// which the rest of the system reaches the views, and (declared after the player state) the
// configured document size and two flags. A view reference is null until its view registers
// itself; the views are typed as plain widgets here because they live above the model.
// Rows: P(Type, name, setterName, initial), in declaration order.

#include "model/QvliveModelTypes.h"

// A row must stay four macro arguments: a type or initial value with a comma outside parentheses,
// such as a two-parameter template, would be split into five, and braces do not prevent that. Each
// row except the last needs its backslash as the final character of the line, so a row appended at
// the end also needs one on the row before it. Group headings use block comments because a line
// comment ending in a backslash would swallow the rows that follow. The initial newTaskList()
// makes a fresh list per evaluation, while publicTaskTimer starts null and must be set before it
// is dereferenced.
#define QVLIVE_MODEL_VIEW_STATE(P)                                                                 \
    /* filter list and task list */                                                                \
    P(qvlive::FilterList, cmfArray, setCmfArray, qvlive::greyFilterList())                         \
    P(int, publicTaskDelay, setPublicTaskDelay, 500)                                               \
    P(qvlive::TimerPtr, publicTaskTimer, setPublicTaskTimer, nullptr)                              \
    P(qvlive::TaskListPtr, taskArray, setTaskArray, qvlive::newTaskList())                         \
    /* view references */                                                                          \
    P(qvlive::ViewRef, uiMessageItemRenderer, setUiMessageItemRenderer, nullptr)                   \
    P(qvlive::ViewRef, uiInitialize, setUiInitialize, nullptr)                                     \
    P(qvlive::ViewRef, uiMessage, setUiMessage, nullptr)                                           \
    P(qvlive::ViewRef, uiMain, setUiMain, nullptr)                                                 \
    P(qvlive::ViewRef, uiLogin, setUiLogin, nullptr)                                               \
    P(qvlive::ViewRef, uiRoomPassword, setUiRoomPassword, nullptr)                                 \
    P(qvlive::ViewRef, uiRoom, setUiRoom, nullptr)                                                 \
    P(qvlive::ViewRef, uiTest, setUiTest, nullptr)                                                 \
    P(qvlive::ViewRef, uiTabNavigator, setUiTabNavigator, nullptr)                                 \
    P(qvlive::ViewRef, uiRight, setUiRight, nullptr)                                               \
    P(qvlive::ViewRef, uiVideo, setUiVideo, nullptr)                                               \
    P(qvlive::ViewRef, uiUserList, setUiUserList, nullptr)                                         \
    P(qvlive::ViewRef, uiConnectError, setUiConnectError, nullptr)                                 \
    P(qvlive::ViewRef, uiShareFileMenu, setUiShareFileMenu, nullptr)                               \
    P(qvlive::ViewRef, uiUserListWin, setUiUserListWin, nullptr)                                   \
    P(qvlive::ViewRef, uiUsersListWin, setUiUsersListWin, nullptr)                                 \
    P(qvlive::ViewRef, uiVideoLayoutMenu, setUiVideoLayoutMenu, nullptr)                           \
    P(qvlive::ViewRef, uiVideoLayoutArea, setUiVideoLayoutArea, nullptr)                           \
    P(qvlive::ViewRef, uiVideoLayout1, setUiVideoLayout1, nullptr)                                 \
    P(qvlive::ViewRef, uiVideoLayout4, setUiVideoLayout4, nullptr)                                 \
    P(qvlive::ViewRef, uiVideoLayout6, setUiVideoLayout6, nullptr)                                 \
    P(qvlive::ViewRef, uiVideoLayout9, setUiVideoLayout9, nullptr)                                 \
    P(qvlive::ViewRef, uiVideosLayoutMenu, setUiVideosLayoutMenu, nullptr)                         \
    P(qvlive::ViewRef, uiAppMenu, setUiAppMenu, nullptr)                                           \
    P(qvlive::ViewRef, uiPollingWin, setUiPollingWin, nullptr)                                     \
    P(qvlive::ViewRef, uiVideos, setUiVideos, nullptr)                                             \
    P(qvlive::ViewRef, uiVideosLayoutArea, setUiVideosLayoutArea, nullptr)                         \
    P(qvlive::ViewRef, uiVideosLayout1, setUiVideosLayout1, nullptr)                               \
    P(qvlive::ViewRef, uiVideosLayout2, setUiVideosLayout2, nullptr)                               \
    P(qvlive::ViewRef, uiVideosLayout4, setUiVideosLayout4, nullptr)                               \
    P(qvlive::ViewRef, uiVideosLayout6, setUiVideosLayout6, nullptr)                               \
    P(qvlive::ViewRef, uiVideosLayout8, setUiVideosLayout8, nullptr)                               \
    P(qvlive::ViewRef, uiVideosLayout9, setUiVideosLayout9, nullptr)                               \
    P(qvlive::ViewRef, uiVideosLayout12, setUiVideosLayout12, nullptr)                             \
    P(qvlive::ViewRef, uiVideosLayout15, setUiVideosLayout15, nullptr)                             \
    P(qvlive::ViewRef, uiVideosLayout16, setUiVideosLayout16, nullptr)                             \
    P(qvlive::ViewRef, uiVideosLayout25, setUiVideosLayout25, nullptr)                             \
    P(qvlive::ViewRef, uiShareScreen, setUiShareScreen, nullptr)                                   \
    P(qvlive::ViewRef, uiHandwrite, setUiHandwrite, nullptr)                                       \
    P(qvlive::ViewRef, uiPlayer, setUiPlayer, nullptr)                                             \
    P(qvlive::ViewRef, uiRollcallInfoWin, setUiRollcallInfoWin, nullptr)                           \
    P(qvlive::ViewRef, uiSettingWin, setUiSettingWin, nullptr)                                     \
    P(qvlive::ViewRef, uiResolutionMenu, setUiResolutionMenu, nullptr)                             \
    P(qvlive::ViewRef, uiWBColorMenu, setUiWBColorMenu, nullptr)                                   \
    P(qvlive::ViewRef, uiWBLineThicknessMenu, setUiWBLineThicknessMenu, nullptr)                   \
    P(qvlive::ViewRef, uiWBOpacityMenu, setUiWBOpacityMenu, nullptr)                               \
    P(qvlive::ViewRef, uiWBScaleMenu, setUiWBScaleMenu, nullptr)                                   \
    P(qvlive::ViewRef, uiWBPageMenu, setUiWBPageMenu, nullptr)                                     \
    P(qvlive::ViewRef, uiSSScaleMenu, setUiSSScaleMenu, nullptr)                                   \
    P(qvlive::ViewRef, uiHSoundMenu, setUiHSoundMenu, nullptr)

// Declared last, after the shared-media player's state.
#define QVLIVE_MODEL_DOCUMENT_STATE(P)                                                             \
    P(double, documentWidth, setDocumentWidth, 0)                                                  \
    P(double, documentHeight, setDocumentHeight, 0)                                                \
    P(bool, isAudioAndVideoSet, setIsAudioAndVideoSet, true)                                       \
    P(bool, insufficientBWTipFlag, setInsufficientBWTipFlag, false)
