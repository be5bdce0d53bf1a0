#pragma once

#include "skins/StyleRule.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QApplication;

// The application style sheet: its rules as one table, the resolution of a property for a
// component (its style name and its kind), and the Qt style sheet made from the rules. Widgets
// carry their style name in the "styleClass" property (see StyleClass); the Qt sheet matches
// it word by word, so "bgGradient coteBox " and "coteBox bgGradient" look the same.
class AppStyleSheet
{
public:
    // Kind names of the type rules, as Qt widget classes (the bare framework names that reach no
    // component stay as they are and match nothing).
    static constexpr const char *kApplicationRoot = "AppWindow";
    // The application's font list, most wanted first; the second has the CJK glyphs that the
    // Chinese texts need.
    static constexpr const char *kFontFamilies[] = {"Arial", "WenQuanYi Micro Hei", "Noto Sans CJK SC"};
    // The list as the sheet writes it (quoted, ending in the generic sans-serif).
    static QString fontFamilies();
    // Whether this machine has the font family `family`. A text in a chosen font (the chat's)
    // that the machine lacks keeps the application's letters: the system's stand-in for the
    // name is often a serif.
    static bool isInstalledFamily(const QString &family);

    static const QList<StyleRule> &rules();
    static const StyleRule *rule(const QString &selector);

    // The value of `property` for a component whose style name is `styleName` and whose kind
    // chain (its own kind first, then the kinds it derives from) is `kinds`: class rules named
    // in the style name first, the higher rule number winning, then the type rules by kind.
    // Empty when the sheet sets nothing.
    static QString resolve(const QString &styleName, const QStringList &kinds, const QString &property);

    // The Qt style sheet text made from the rules.
    static QString qtStyleSheet();
    // The ink of a disabled control's caption; the application's style greys icons to match.
    static QColor disabledInk();

    // Registers the sheet with the application, once: later calls change nothing and return
    // false.
    static bool registerOnce(QApplication &app);
    static bool isRegistered();
};
