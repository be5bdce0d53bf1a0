/*
 * Keeps a tool's preview from leaking or being deleted twice: an element in no scene is deleted
 * here, one in a scene is left to the layer. The QPointer turns null once the element is deleted
 * elsewhere.
 */
#include "whiteboard/BaseDraw.h"

#include "model/QvliveModelLocator.h"
#include "vo/User.h"

BaseDraw::~BaseDraw()
{
    if (comp && !comp->scene())
        delete comp.data();
}

bool BaseDraw::isLocal(const QString &userId)
{
    if (userId.isEmpty())
        return true;
    const auto self = QvliveModelLocator::getInstance()->currentUser();
    return self && self->id() == userId;
}

void BaseDraw::newPreview()
{
    if (comp && !comp->scene())
        delete comp.data();
    comp = new StrokeItem;
}

bool BaseDraw::previewOnLayer() const
{
    return comp && disp && disp->isElement(comp);
}
