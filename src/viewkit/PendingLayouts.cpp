#include "viewkit/PendingLayouts.h"

#include <QLayout>
#include <QWidget>

void PendingLayouts::redo(QWidget *root)
{
    if (!root->isVisible())
        return;
    root->ensurePolished();
    // Each widget comes before its descendants in the list: read backwards, a layout is redone
    // after those of its children, whose new sizes it takes in.
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it)
        if (QLayout *layout = (*it)->layout())
            layout->activate();
    if (QLayout *layout = root->layout())
        layout->activate();
}
