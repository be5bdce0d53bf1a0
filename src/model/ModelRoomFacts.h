#pragma once

#include "common/RoomFacts.h"

// The room model's answers to what the shared widgets ask, read from the model of the moment
// (tests make the model afresh).
class ModelRoomFacts : public RoomFacts
{
public:
    QString currentPlatform() const override;
    double roomWidth() const override;
    double roomHeight() const override;
    int loginWidth() const override;
    bool checkPortFlag() const override;
    QStringList tipsList() const override;
    QString textBlank() const override;
    int textLeading() const override;
};
