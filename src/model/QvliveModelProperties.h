/*
 * Joins the blocks of the model's state into one list, so that a single macro P, passed in once,
 * is applied to the rows of each block in turn.
 */
#pragma once

// Every instance property of the room model, in declaration order.

#include "model/QvliveModelConnectionState.h"
#include "model/QvliveModelDeviceState.h"
#include "model/QvliveModelListState.h"
#include "model/QvliveModelMediaState.h"
#include "model/QvliveModelPlayerState.h"
#include "model/QvliveModelSessionState.h"
#include "model/QvliveModelViewState.h"

// A new block has to be added here to reach P. C++ initialises members in the order of their
// declaration, so moving a block also moves its initialisation when P declares members. Names must
// be unique across the blocks, not just within one.
#define QVLIVE_MODEL_PROPERTIES(P)                                                                 \
    QVLIVE_MODEL_SESSION_STATE(P)                                                                  \
    QVLIVE_MODEL_CONNECTION_STATE(P)                                                               \
    QVLIVE_MODEL_LIST_STATE(P)                                                                     \
    QVLIVE_MODEL_DEVICE_STATE(P)                                                                   \
    QVLIVE_MODEL_MEDIA_STATE(P)                                                                    \
    QVLIVE_MODEL_VIEW_STATE(P)                                                                     \
    QVLIVE_MODEL_PLAYER_STATE(P)                                                                   \
    QVLIVE_MODEL_DOCUMENT_STATE(P)
