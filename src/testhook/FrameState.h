#pragma once

#include <QJsonObject>

// Where the program's frame lies on the desktop, for the end-to-end tests that check it whole:
//   {"screens":[{"name","x","y","width","height"}…],
//    "windows":[{"class","name","x","y","width","height","popUp":b}…],
//    "controls":[{"name","x","y","width","height","inWindow":b,"onScreen":b}…],
//    "alert":{"shown":b,"message":"…","question":b,"keyboard":b}}
// "windows" holds every shown window of the program but the main one (Qt's menus, lists and
// tips) and every shown pop-up of the pop-up layer (tool windows, message boxes), each with its
// rectangle on the desktop. "controls" holds the controls (buttons, inputs, check boxes, lists)
// of the shown root view and of the shown pop-ups that a user should reach (not those inside a
// scrolled list, which a list may cut on purpose), each with whether it lies whole inside its
// window and whole on the screens. "alert" tells the message box: shown, its
// message, whether it asks a question (two buttons), and whether it holds the keyboard.
QJsonObject frameState();
