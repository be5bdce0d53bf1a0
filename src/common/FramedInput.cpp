/*
 * Builds a line edit inside a styled frame and adds the frame to the caller's layout. The layout,
 * the input and its validator hang below the frame as Qt children, so deleting the frame deletes
 * them too.
 */
#include "common/FramedInput.h"

#include "skins/StyleClass.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

QLineEdit *FramedInput::make(QWidget *parent, int width, QHBoxLayout *into)
{
    auto *frame = new QFrame(parent);
    frame->setFixedSize(width, 25);
    StyleClass::set(frame, QStringLiteral("whiteBorderBox"));
    auto *frameBox = new QHBoxLayout(frame);
    frameBox->setContentsMargins(1, 0, 1, 0);
    auto *input = new QLineEdit(frame);
    input->setFrame(false);
    StyleClass::set(input, QStringLiteral("lw"));
    frameBox->addWidget(input);
    into->addWidget(frame);
    return input;
}

QLineEdit *FramedInput::digits(QWidget *parent, int width, QHBoxLayout *into, int maxLength)
{
    QLineEdit *input = make(parent, width, into);
    // The * also accepts an empty text, so the field can be cleared; callers must expect no
    // digits.
    input->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), input));
    if (maxLength > 0)
        input->setMaxLength(maxLength);
    return input;
}
