#pragma once

#include "platform/events/Command.h"
#include "platform/value/Value.h"

#include <QString>

#include <functional>

class QvliveModelLocator;

// Opens the play-video or the publish-video connection; the two differ only in the model state
// they keep and in the next step of the chain (publish, then play, then chat). After a failure
// or a closure the kind's timer retries every 6,000 ms, each time only when the previous
// attempt has answered. A rejection keeps its reason for the connection-error view and goes on
// without this connection, so that entering the room never hangs on "connecting".
class VideoConnectionCommand : public platform::events::Command
{
public:
    void execute(const platform::events::EventPtr &event) override;

    void initConnectionListener(const QString &address);
    void onNCStatusHander(const platform::Value &info);
    // The reconnection tick.
    void reConnection();
    // The tick that waits for the room view and the chat connection.
    void reFlashFun();

    // What a kind is made of: the model state and the steps that differ.
    struct Kind {
        bool (QvliveModelLocator::*connectOK)() const;
        void (QvliveModelLocator::*setConnectOK)(const bool &);
        bool (QvliveModelLocator::*connectRes)() const;
        void (QvliveModelLocator::*setConnectRes)(const bool &);
        void (QvliveModelLocator::*startReconnected)(const std::function<void()> &);
        void (QvliveModelLocator::*stopReconnected)();
        void (QvliveModelLocator::*startWait)(const std::function<void()> &);
        void (QvliveModelLocator::*stopWait)();
        bool publish;
    };

protected:
    explicit VideoConnectionCommand(const Kind &kind);

    // The address for this event, the connection made for it, and the step after a success.
    virtual QString addressFor(const platform::events::EventPtr &event) = 0;
    virtual void storeConnection(const QString &address, const platform::Value &streamRecord) = 0;
    virtual void onSuccess() = 0;
    virtual void afterChatIsUp() {}
    // Whether the wait for the room may end once the room and the chat are up.
    virtual bool readyAfterChat() const { return true; }
    // Goes on to the next connection of the chain when the model has none of that kind yet.
    virtual void goOn() = 0;

    QvliveModelLocator *m_model;

private:
    const Kind &m_kind;
    bool m_rejected = false;   // a rejection's trailing closure is not a failure
};
