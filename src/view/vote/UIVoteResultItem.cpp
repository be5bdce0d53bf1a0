/*
 * Draws one option's result as a caption, a bar and a count. The constructor builds the widgets
 * and subscribes to the language, the accent colour and the running vote's total; setItem() adds
 * the option itself. These signals lead to refresh(), which recomputes the whole row from the
 * option and the vote instead of patching what changed. The arithmetic is kept apart in share(),
 * which needs no widget.
 */
#include "view/vote/UIVoteResultItem.h"

#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "vo/Vote.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kTrack = 300;
}

UIVoteResultItem::Share UIVoteResultItem::share(int count, int total)
{
    // Dividing as doubles lets a zero total through without a trap: 0 of 0 is not a number and 5
    // of 0 is infinite, and the test below turns both into an empty bar. 3 of 8 is 0.375, which
    // gives a bar of 112 and 37 percent.
    const double part = double(count) / double(total);
    if (!std::isfinite(part))
        return {0, 0};
    // Both cut toward zero; the track's width is clamped before the conversion, and any int
    // over any int, times 100, fits 64 bits.
    return {int(std::trunc(std::clamp(part * kTrack, 0.0, double(kTrack)))), qint64(std::trunc(part * 100))};
}

UIVoteResultItem::UIVoteResultItem(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(60);
    StyleClass::fill(this, QStringLiteral("paleRow"));
    auto *lines = new QVBoxLayout(this);
    lines->setContentsMargins(2, 0, 0, 0);
    lines->setSpacing(0);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    StyleClass::set(m_caption, QStringLiteral("lw"));
    lines->addWidget(m_caption);

    auto *resultLine = new QWidget(this);
    resultLine->setFixedHeight(25);
    auto *result = new QHBoxLayout(resultLine);
    result->setContentsMargins(0, 0, 0, 0);
    result->setSpacing(2);
    auto *track = new QFrame(resultLine);
    // Two pixels wider and higher than a full bar, which sits at 1, 1 with height 12, so a
    // one-pixel rim stays free all round.
    track->setFixedSize(kTrack + 2, 14);
    StyleClass::set(track, QStringLiteral("voBox"));
    m_bar = new QWidget(track);
    m_bar->setObjectName(QStringLiteral("voteBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setGeometry(1, 1, 0, 12);
    result->addWidget(track, 0, Qt::AlignVCenter);
    // Only numbers go into this rich text.
    m_count = new AccentLabel(resultLine);
    m_count->setObjectName(QStringLiteral("countLabel"));
    StyleClass::set(m_count, QStringLiteral("lw voteShare"));
    connect(m_count, &AccentLabel::accentColorChanged, this, [this] { refresh(); });
    result->addWidget(m_count, 0, Qt::AlignVCenter);
    result->addStretch(1);
    lines->addWidget(resultLine);

    ViewBinding::onLang(this, [this] { refresh(); });
    ViewBinding::onRecord(
        this, QStringLiteral("currentVote"), [] { return ViewSupport::model()->currentVote().get(); },
        {QStringLiteral("count")}, [this] { refresh(); });
}

void UIVoteResultItem::setItem(const std::shared_ptr<VoteOption> &item)
{
    // The old option is let go first, or the row would go on refreshing for an option it no longer
    // shows.
    disconnect(m_itemWatch);
    m_item = item;
    if (m_item)
        m_itemWatch = connect(m_item.get(), &VoteOption::propertyChange, this, [this] { refresh(); });
    refresh();
}

void UIVoteResultItem::refresh()
{
    const auto vote = ViewSupport::model()->currentVote();
    if (!m_item || !vote)
        return;     // the row keeps what it shows
    m_caption->setText(ViewSupport::text(QStringLiteral("UIVoteInfoWin_Options"), {platform::Value(m_item->NO())})
                       + m_item->option());
    const Share s = share(m_item->count(), vote->count());
    m_bar->resize(s.barWidth, 12);
    // The mask keeps the low 24 bits, so 0xFF3366CC is written as #3366cc.
    m_bar->setStyleSheet(QStringLiteral("background-color: %1;").arg(QColor(QRgb(m_item->optionColor() & 0xFFFFFF)).name()));
    m_count->ensurePolished();   // a row not shown yet reads its class too
    m_count->setText(QStringLiteral("<b>%1</b><font color='%2'>(%3%)</font>")
                         .arg(m_item->count())
                         .arg(m_count->accentColor().name())
                         .arg(s.percent));
}
