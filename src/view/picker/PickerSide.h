#pragma once

#include "model/QvliveModelLocator.h"

#include <QString>

class VideoAreaView;

// What sets the stage picker and the video-wall picker apart: their texts, the area whose cells
// they pick for and its capacity, the model's requests that put a participant into a cell and
// take him out, and the few differences of their rows. Everything else of the two pickers is
// one window class and one row class.
struct PickerSide
{
    QString titleKey;
    // The head's second text; its one argument is the room's layout of this side.
    QString layoutKey;
    // The refusal beyond the capacity; its one argument is the capacity text.
    QString overKey;
    // The refusal while the room shows another mode than this side's.
    QString otherModeKey;
    QString boxTipKey;
    // Rows are named after this prefix and their participant's id.
    QString rowPrefix;
    int rowGap;
    Qt::Alignment rowAlignment;

    // The rows: stage rows have rounded corners, a box that stays in sight during the polling
    // rotation (ticked while the participant is outside it), a custom tip on the box and a name
    // of constant width.
    bool stageRow;

    QString (*layout)(const QvliveModelLocator &);
    int (*capacity)(const QvliveModelLocator &);
    QString (*capacityText)(const QvliveModelLocator &);
    const VideoAreaView *(*area)(const QvliveModelLocator &);
    QvliveModelLocator::CellRequest (*up)(QvliveModelLocator &, const QString &userID);
    void (*down)(QvliveModelLocator &, const QString &userID, const QString &userName);

    static const PickerSide &stage();
    static const PickerSide &wall();
};
