/*
 * Carries one video connection through opening, status answers and retries. execute opens it when
 * the model allows, onNCStatusHander turns each status into model state, and two timers kept by
 * the model call back: one to retry, one to wait for the room and the chat. The state is reached
 * through the member pointers in m_kind, so both kinds run the same code.
 */
#include "rpc/VideoConnectionCommand.h"

#include "model/QvliveModelLocator.h"
#include "rpc/ConnectionSupport.h"
#include "rpc/StatusCodes.h"

using platform::Value;

// The kind is kept by reference, so the object passed in must outlive the command; a temporary
// would leave m_kind dangling.
VideoConnectionCommand::VideoConnectionCommand(const Kind &kind)
    : m_model(QvliveModelLocator::getInstance()), m_kind(kind)
{
}

void VideoConnectionCommand::execute(const platform::events::EventPtr &event)
{
    if (m_model->reconnectFlag() && !(m_model->*m_kind.connectOK)() && ConnectionSupport::usesRtmpVideo(m_model))
        initConnectionListener(addressFor(event));
}

void VideoConnectionCommand::initConnectionListener(const QString &address)
{
    Value streamRecord = Value::object();
    streamRecord.set(QStringLiteral("streamPrefix"), ConnectionSupport::configText(QStringLiteral("name")));
    storeConnection(address, streamRecord);
}

// A status with any code counts as the answer that lets reConnection try again.
void VideoConnectionCommand::onNCStatusHander(const Value &info)
{
    (m_model->*m_kind.setConnectRes)(true);
    const QString code = info.get(QStringLiteral("code")).toString();
    // The timer callbacks hold this pointer and so keep the command alive between ticks; the
    // command must therefore be owned by a shared_ptr.
    auto self = std::static_pointer_cast<VideoConnectionCommand>(shared_from_this());
    if (code == StatusCodes::SUCCESS) {
        m_rejected = false;
        (m_model->*m_kind.setConnectOK)(true);
        (m_model->*m_kind.stopReconnected)();
        ConnectionSupport::closeTips();
        (m_model->*m_kind.startWait)([self] { self->reFlashFun(); });
        onSuccess();
        goOn();
        // A room and chat already up need no tick to be seen.
        reFlashFun();
    } else if (code == StatusCodes::REJECTED) {
        m_rejected = true;
        m_model->setRed5ConnectError(ConnectionSupport::langText(QStringLiteral("ConnectCommand_ErrorConnectingReject")));
        m_model->setRed5ConnectNotice(false);
        (m_model->*m_kind.setConnectOK)(false);
        // No retry for this connection, but the room is still entered without it.
        goOn();
    } else if (code == StatusCodes::FAILED || code == StatusCodes::CLOSED) {
        // Rejected followed by Closed ends here; a second Closed finds the flag cleared and starts
        // the retry timer.
        if (m_rejected && code == StatusCodes::CLOSED) {
            m_rejected = false;
            return;
        }
        (m_model->*m_kind.setConnectOK)(false);
        (m_model->*m_kind.startReconnected)([self] { self->reConnection(); });
    }
}

void VideoConnectionCommand::reConnection()
{
    // A tick does nothing while the last attempt is unanswered. The flag is cleared before the
    // retry goes out, so that an answer arriving during that call is not wiped.
    if (!(m_model->*m_kind.connectRes)())
        return;
    (m_model->*m_kind.setConnectRes)(false);
    if (m_model->reconnectFlag() && !(m_model->*m_kind.connectOK)())
        ConnectionSupport::retryVideo(m_model, m_kind.publish);
}

void VideoConnectionCommand::reFlashFun()
{
    // The wait is stopped before the next step runs, so that a later tick does not repeat it.
    if (m_model->uiRoom() && m_model->chatConnectOK() && readyAfterChat()) {
        (m_model->*m_kind.stopWait)();
        afterChatIsUp();
    }
}
