#pragma once

#include "platform/value/Value.h"

#include <QStringList>

// A cell's record on the stage or the wall is the one the manager sent when he put her in, and
// a server keeps it as given, through its own restart too. What belongs to her connection is
// another matter: her camera and microphone switches change since, and a new login of hers
// publishes under a new stream name (its `videoID`). Her user-list entry and her arrival
// record have those as they are now, and her cells take them from there.
class CellOccupantRecords
{
public:
    // The fields of a cell's record that belong to its occupant's connection: her switches and
    // the fields of her stream (`streamFields`).
    static const QStringList &connectionFields();
    static const QStringList &streamFields();

    // `cell` with those of `fields` that `user` has (her user-list entry, arrival or publishing
    // record) taken from `user`; everything else (her cell, her polling time) stays.
    static platform::Value following(const platform::Value &cell, const platform::Value &user,
                                     const QStringList &fields = connectionFields());

    // Her entry in the model's video list and her cell on the stage or the wall the room shows
    // follow `user` in `fields`. A stream name other than her cell's (she came back with a new
    // login) gives her cell a new record, which plays her new stream; switches change in place
    // and restart nothing. The own cell shows the own camera and restarts for nothing here.
    static void follow(const platform::Value &user, const QStringList &fields = connectionFields());
};
