#pragma once

#include "rpc/VideoConnectionCommand.h"

// Opens the play-video connection (to the event's address when it names one), then the chat
// connection when there is none yet.
class ConnectVideoCommand : public VideoConnectionCommand
{
public:
    ConnectVideoCommand();

    void connectToChatServer();

protected:
    QString addressFor(const platform::events::EventPtr &event) override;
    void storeConnection(const QString &address, const platform::Value &streamRecord) override;
    void onSuccess() override;
    void goOn() override;
};
