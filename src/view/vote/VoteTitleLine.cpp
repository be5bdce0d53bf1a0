/*
 * Keeps a vote's title and mode and shows them as one text, rebuilt when they are set or the
 * language changes.
 */
#include "view/vote/VoteTitleLine.h"

#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"

#include <QHBoxLayout>
#include <QLabel>

VoteTitleLine::VoteTitleLine(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(30);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_inner = new QWidget(this);
    auto *inner = new QHBoxLayout(m_inner);
    inner->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(m_inner);
    m_label->setObjectName(QStringLiteral("voteTitleLabel"));
    m_label->setTextFormat(Qt::PlainText);
    StyleClass::set(m_label, QStringLiteral("lw voteTitle"));
    // A long title is cut at the window's edge rather than widening the fixed-width window.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    inner->addWidget(m_label, 1, Qt::AlignVCenter);
    row->addWidget(m_inner);
    // The stored title stays as typed; only the mode's word is looked up again in the new
    // language.
    ViewBinding::onLang(this, [this] { refresh(); });
}

QString VoteTitleLine::text(const QString &title, const QString &mode)
{
    // The mode is compared as text: "1" takes the first word, "2" or "01" the second.
    const QString modeKey = mode == QLatin1String("1") ? QStringLiteral("UIVoteInfoWin_Radio") : QStringLiteral("UIVoteInfoWin_Check");
    // Joined piece by piece instead of with arg(), so a percent sign in the title stays as it was
    // typed.
    return title + QLatin1Char('[') + ViewSupport::text(modeKey) + QLatin1Char(']');
}

void VoteTitleLine::setVote(const QString &title, const QString &mode)
{
    m_title = title;
    m_mode = mode;
    refresh();
}

void VoteTitleLine::refresh()
{
    m_label->setText(text(m_title, m_mode));
}
