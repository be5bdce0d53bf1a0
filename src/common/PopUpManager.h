#pragma once

#include <QPointer>
#include <QWidget>

// The pop-up layer: pop-ups are children of the application's top-level view, drawn above its
// content, and follow it. A modal pop-up puts a transparent blocker under itself that takes
// every press meant for what lies beneath.
class PopUpManager
{
public:
    // The application's top-level view (the root view of the program, a test's window).
    static void setApplication(QWidget *root);
    static QWidget *application();

    // Adds `popup` over `parent`'s top-level view (the application when parent is null).
    static void addPopUp(QWidget *popup, QWidget *parent = nullptr, bool modal = false);
    static void removePopUp(QWidget *popup);
    static void bringToFront(QWidget *popup);
    static void centerPopUp(QWidget *popup);
    static bool isPopUp(const QWidget *popup);

private:
    static QPointer<QWidget> s_application;
};
