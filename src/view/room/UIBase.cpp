/*
 * Lays out the fixed-height bar and passes the current room's note to the marquee, which does the
 * scrolling by itself.
 */
#include "view/room/UIBase.h"

#include "assets/AssetCatalogue.h"
#include "common/ImageFillBox.h"
#include "model/QvliveModelLocator.h"
#include "viewkit/ViewBinding.h"
#include "view/room/UINoteMarquee.h"
#include "vo/Room.h"

#include <QHBoxLayout>
#include <QLabel>

UIBase::UIBase(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uiBase"));
    setFixedHeight(QvliveModelLocator::DEFAULT_ROOM_NOTE_HEIGHT());
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new ImageFillBox(AssetCatalogue::views_base_bg_center, this);
    outer->addWidget(background);
    auto *row = new QHBoxLayout(background);
    row->setContentsMargins(5, 0, 0, 0);
    row->setSpacing(0);
    auto *icon = new QLabel(background);
    icon->setObjectName(QStringLiteral("noteIcon"));
    icon->setPixmap(AssetCatalogue::views_ico_note.pixmap());
    row->addWidget(icon, 0, Qt::AlignVCenter);
    m_noteMarquee = new UINoteMarquee(background);
    row->addWidget(m_noteMarquee, 1);
    // The room is fetched inside the callback, not captured, so the text comes from whichever room
    // is current at that moment. Without a room the text is emptied, so that the note of a room
    // already left does not go on scrolling.
    ViewBinding::onRoom(this, {QStringLiteral("note")}, [this] {
        const auto room = QvliveModelLocator::getInstance()->currentRoom();
        m_noteMarquee->setMarqueeText(room ? room->note() : QString());
    });
}
