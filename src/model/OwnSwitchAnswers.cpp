/*
 * Counts unanswered own switches per device, the camera in slot 0 and the microphone in slot 1.
 */
#include "model/OwnSwitchAnswers.h"

void OwnSwitchAnswers::announced(bool video)
{
    ++m_unanswered[video ? 0 : 1];
}

bool OwnSwitchAnswers::answered(bool video)
{
    int &unanswered = m_unanswered[video ? 0 : 1];
    // After two announcements the first answer leaves 1 and gives false, the second leaves 0 and
    // gives true.
    if (unanswered > 0)
        --unanswered;
    return unanswered == 0;
}

void OwnSwitchAnswers::forget()
{
    m_unanswered[0] = m_unanswered[1] = 0;
}
