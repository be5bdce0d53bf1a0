#pragma once

#include <QString>

class QWidget;

// A widget's style name: one or more class names of the application style sheet, separated by
// blanks, kept in the widget's "styleClass" property. Setting it again re-applies the sheet.
class StyleClass
{
public:
    static constexpr const char *kProperty = "styleClass";
    static void set(QWidget *widget, const QString &styleName);
    // The same for a box whose class gives it a fill: a plain widget paints the sheet's
    // background only when asked to.
    static void fill(QWidget *widget, const QString &styleName);
    static QString get(const QWidget *widget);
};
