#pragma once

class QHBoxLayout;
class QLineEdit;
class QWidget;

// The single-line input of the tool windows' forms: frameless, in a white bordered box 25 high
// and `width` wide, which is added to `into`. The box is the input's parent widget.
class FramedInput
{
public:
    static QLineEdit *make(QWidget *parent, int width, QHBoxLayout *into);
    // The same for a whole number: digits only, and at most `maxLength` of them (0: any number
    // of them). A longer number is refused as typed, never cut to fit.
    static QLineEdit *digits(QWidget *parent, int width, QHBoxLayout *into, int maxLength = 0);
};
