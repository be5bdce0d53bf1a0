#pragma once

#include "common/ElidedLabel.h"
#include "support/Pictures.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// The texts under `root` that a user sees cut once its layouts have settled: every shown label
// or button with a one-line text that is narrower than its text needs. A label that shortens its text with an ellipsis
// (ElidedLabel) cuts nothing. Each entry is "<object name or class>: <text>".
inline QStringList cutTexts(QWidget *root)
{
    settleLayouts();
    QStringList cut;
    const auto note = [&cut](const QWidget *widget, const QString &text) {
        const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                            : widget->objectName();
        cut << name + QStringLiteral(": ") + text;
    };
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(root) || qobject_cast<ElidedLabel *>(widget))
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (!label->text().isEmpty() && !label->wordWrap() && label->width() < label->sizeHint().width())
                note(label, label->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (!button->text().isEmpty() && button->width() < button->sizeHint().width())
                note(button, button->text());
        }
    }
    return cut;
}

} // namespace testsupport
