#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

class DOZoriDidiro;
class PictureUpload;

// Takes a desktop screenshot and turns it into a shared file of the room through the picture
// upload, announced to the room with an "addShareFileEvent". The whole screen is read through
// the device layer's screen grabber; while the room's "hide on grab" setting is on, the main
// window steps aside first and comes back after. Every failure on the way says so.
class ScreenshotUpload : public QObject
{
    Q_OBJECT
public:
    explicit ScreenshotUpload(DOZoriDidiro &app);
    ~ScreenshotUpload() override;

    // Ctrl+Alt+X asks for a screenshot; other keys pass.
    void onKDown(int key, Qt::KeyboardModifiers modifiers);
    // Reads the screen and hands the picture to `onShotComplete`; a request while one is being
    // taken is dropped.
    void capture();
    bool capturing() const { return m_capturing; }
    void onShotComplete(const QImage &picture);

    // The "YYMMDDJJNNSS" stamp of a local time.
    static QString stamp(const QDateTime &time);

private:
    void readScreen();
    void bringWindowBack();
    // A transport failure ("Public_RequestFails") and a refusal (its reason, or the general
    // request fault when the reply gives none or is no reply document).
    static void showTransportFault();
    static void showRefusal(const QString &reason);

    DOZoriDidiro &m_app;
    PictureUpload *m_upload;
    bool m_capturing = false;
    bool m_windowHidden = false;
    // Where a normal window stood when it stepped aside (its client area); null otherwise.
    QRect m_placeBeforeHiding;
};
