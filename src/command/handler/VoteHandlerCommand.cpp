/*
 * Carries a vote through its stages on this client, from the question to its end. The records that
 * put or answer a vote refill the model through takeVote() before a window is touched; publishing
 * only switches windows, and the end empties the model and closes all three.
 */
#include "command/handler/VoteHandlerCommand.h"

#include "event/VoteHandlerEvent.h"
#include "model/QvliveListSorts.h"
#include "model/QvliveModelLocator.h"
#include "view/vote/UIVoteInfoWin.h"
#include "view/vote/UIVoteResultWin.h"
#include "view/vote/UIVoteWin.h"
#include "vo/User.h"
#include "vo/Vote.h"

// Replaces the vote and its options together, so the list does not keep options of an earlier
// vote.
void VoteHandlerCommand::takeVote(const platform::Value &data) const
{
    m_model->setCurrentVote(Vote::parseObject(FieldSource(data.get(QStringLiteral("vote")))));
    m_model->setVoteOptionList(listOf(data.get(QStringLiteral("voteOptions")), QvliveListSorts::voteOptionList()));
}

void VoteHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const QString type = event->type();
    if (type == VoteHandlerEvent::SEND_VOTE_HANDLEREVENT) {
        takeVote(data);
        UIVoteWin::show();
    } else if (type == VoteHandlerEvent::VOTE_HANDLEREVENT) {
        const QString voter = idOf(data.get(QStringLiteral("user")));
        takeVote(data);
        // A results window that is there already is told of every answer, whoever gave it.
        if (UIVoteResultWin *results = UIVoteResultWin::win())
            results->getVote(false);
        // Only the client whose user answered opens the results. The empty test keeps a record
        // without a user from matching an empty own id.
        if (!voter.isEmpty() && voter == selfId())
            UIVoteResultWin::show();
    } else if (type == VoteHandlerEvent::RESULT_VOTE_HANDLEREVENT) {
        UIVoteWin::close();
        const auto self = m_model->currentUser();
        // A client with no current user is shown the results too; only the "isServer" user is left
        // out.
        if (!self || self->userType() != QLatin1String("isServer"))
            UIVoteResultWin::show();
    } else if (type == VoteHandlerEvent::END_VOTE_HANDLEREVENT) {
        m_model->setCurrentVote(nullptr);
        m_model->voteOptionList()->clear();
        UIVoteWin::close();
        UIVoteResultWin::close();
        UIVoteInfoWin::close();
    }
}
