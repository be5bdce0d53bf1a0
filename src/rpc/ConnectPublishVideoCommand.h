#pragma once

#include "rpc/VideoConnectionCommand.h"

// Opens the publish-video connection, then the play-video connection when there is none yet.
// Once the room view and the chat connection are up, the own camera is published again, so
// that after a reconnection it goes out on the new connection.
class ConnectPublishVideoCommand : public VideoConnectionCommand
{
public:
    ConnectPublishVideoCommand();

    void connectToVideoServer();

protected:
    QString addressFor(const platform::events::EventPtr &event) override;
    void storeConnection(const QString &address, const platform::Value &streamRecord) override;
    void onSuccess() override;
    void afterChatIsUp() override;
    bool readyAfterChat() const override;
    void goOn() override;
};
