#include "view/vote/UIVoteResultWin.h"

#include "model/QvliveModelLocator.h"
#include "vo/FieldSource.h"

UIVoteResultWin::UIVoteResultWin(QWidget *parent) : ToolWindow(QStringLiteral("UIVoteResultWin_Title"), 420, parent) {}

UIVoteResultWin *UIVoteResultWin::show(QWidget *parent)
{
    UIVoteResultWin *window = open(parent);
    window->bringToFront();
    window->getVote(true);
    return window;
}

void UIVoteResultWin::getVote(bool)
{
    m_rows.clear();
    for (const platform::Value &option : QvliveModelLocator::getInstance()->voteOptionList()->items())
        m_rows << FieldSource::toText(option.get(QStringLiteral("NO"))) + QLatin1Char(' ')
                      + FieldSource::toText(option.get(QStringLiteral("option"))) + QStringLiteral(": ")
                      + FieldSource::toText(option.get(QStringLiteral("count")));
}
