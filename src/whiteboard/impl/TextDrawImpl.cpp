/*
 * Runs the text tool as a two-state switch: a local press either opens an editable field or turns
 * the open one into a fixed label. Remote presses only record the anchor.
 */
#include "whiteboard/impl/TextDrawImpl.h"

TextDrawImpl::~TextDrawImpl()
{
    // A field on a scene belongs to that scene, so only one without a scene is deleted here.
    if (newArea && !newArea->scene())
        delete newArea.data();
}

void TextDrawImpl::onDrawDown(const QString &userId, const QString &userType, double x, double y)
{
    const bool local = isLocal(userId);
    // Returning before oX and oY change keeps the label where the field was opened, not at this
    // second press.
    if (local && !isFocusOut) {
        onFoucusOut(userId, userType, newArea ? newArea->toPlainText() : QString(), kTextColor);
        if (disp)
            disp->focusLayer();
        return;
    }
    IsDown = true;
    oX = x;
    oY = y;
    if (!local || !disp)
        return;
    newArea = new TextFieldItem(true, kTextColor);
    newArea->setPos(x, y);
    disp->addElement(newArea);
    newArea->setFocus();
    isFocusOut = false;
}

void TextDrawImpl::onDrawKeyUp(const QString &, const QString &, const QString &text, quint32)
{
    if (newArea && newArea->toPlainText().isEmpty())
        newArea->setPlainText(text);
}

void TextDrawImpl::onFoucusOut(const QString &, const QString &, const QString &text, quint32 color)
{
    isFocusOut = true;
    // Empty text leaves no label, but the field is still removed below.
    if (!text.isEmpty() && disp && hasAnchor()) {
        auto *label = new TextFieldItem(false, color);
        label->setPlainText(text);
        label->setPos(oX, oY);
        disp->addElement(label);
    }
    if (newArea && disp && disp->isElement(newArea))
        disp->removeElement(newArea);
    newArea = nullptr;
}
