#pragma once

#include <QJsonObject>
#include <QRect>
#include <QString>

#include <optional>

// What the user of a frame run expects of her program, step by step: the view it shows, the
// message or question on it, what its fields hold and name, where her window is and how, what
// the desktop has (a tray, the second monitor), the closing choice she kept, the room settings'
// switches she changed and how many web requests her entries sent. The run's actions change it as her steps should change the
// program; the checker holds the program to it.
class FrameRunModel
{
public:
    enum class View { Login, RoomPassword, Room, ConnectError, InTray, Ended };
    // What the message box shows: nothing, a refusal to acknowledge, or the question closing the
    // room's window asks (with the tray: leave or keep in the tray; without: leave or not).
    enum class Alert { None, Refusal, TrayOrLeave, ConfirmLeave };

    View view = View::Login;
    Alert alert = Alert::None;
    // The refusal's text key (FrameRunTexts) while alert is Refusal, and whether it has shown:
    // a refusal closes itself after a few seconds.
    QString refusal;
    bool refusalSeen = false;
    bool chinese = false;
    // The login view's room field, and the room the heading names (its lookup's).
    QString roomField;
    // The row of FrameRunTexts' accounts the account and password fields hold (-1: empty).
    int credentials = -1;
    // The account in the room (or sent out of it), and the room.
    QString inRoomAs;
    QString room;
    // A room password was refused: its field is empty once the refusal goes.
    bool roomPasswordRefused = false;
    // The desktop starts with a tray.
    bool tray = true;
    bool secondMonitor = true;
    // The closing choice as the program keeps it on disk: where a kept closing goes (the tray:
    // the room settings' "Close to tray"; else she leaves), and whether the question is asked.
    // "Don't ask again" sets both; the room settings' box changes only the first.
    bool closeToTray = true;
    bool dontAsk = false;
    // The room settings' "Hide on grab", kept on disk too.
    bool hideOnGrab = true;
    int webRequests = 0;
    // The window as the user last made it (maximised, or its size); none until a step sets it.
    struct Window
    {
        bool maximised = false;
        QSize size;
    };
    std::optional<Window> window;
    // The window as the program's state tells it ("window").
    static Window windowOf(const QJsonObject &window);

    bool shown() const { return view != View::InTray && view != View::Ended; }
    // In the room with nothing in front.
    bool inRoom() const { return view == View::Room && alert == Alert::None; }
    // The presenter of FrameRunTexts' accounts, who manages the room; the others are plain
    // participants.
    bool presenter() const { return inRoomAs == QLatin1String("teacher"); }
    // A refusal now, to be shown.
    void refuse(const char *key);
    bool question() const { return alert == Alert::TrayOrLeave || alert == Alert::ConfirmLeave; }
    // What closing the room's window does by the rules users know: without a tray always the
    // plain question; with one the kept choice, or the question with both ways.
    Alert closingQuestion() const;
    // A new process of the program at the login view: only the desktop and what it keeps on
    // disk (the closing choice, "Hide on grab", the window's place) stay.
    void startedAgain();
};

const char *frameRunViewName(FrameRunModel::View view);
