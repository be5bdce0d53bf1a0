#include "view/vote/UIVoteResultWin.h"

#include "model/QvliveModelLocator.h"
#include "vo/FieldSource.h"

#include <algorithm>
#include <cmath>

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

UIVoteResultWin::Share UIVoteResultWin::share(int count, int total)
{
    const double part = double(count) / double(total);
    if (!std::isfinite(part))
        return {0, 0};
    constexpr int kTrack = 300;
    return {std::clamp(int(std::trunc(part * kTrack)), 0, kTrack), int(std::trunc(part * 100))};
}
