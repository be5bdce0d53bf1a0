#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>

class DOZoriDidiro;
class PictureUpload;

// Turns a desktop screenshot into a shared file of the room through the picture upload, and
// announces it to the room with an "addShareFileEvent". Every failure on the way says so.
class ScreenshotUpload : public QObject
{
    Q_OBJECT
public:
    explicit ScreenshotUpload(DOZoriDidiro &app);
    ~ScreenshotUpload() override;

    // Ctrl+Alt+X asks for a screenshot; other keys pass.
    void onKDown(int key, Qt::KeyboardModifiers modifiers);
    void onShotComplete(const QImage &picture);

    // The "YYMMDDJJNNSS" stamp of a local time.
    static QString stamp(const QDateTime &time);

private:
    // A transport failure ("Public_RequestFails") and a refusal (its reason, or the general
    // request fault when the reply gives none or is no reply document).
    static void showTransportFault();
    static void showRefusal(const QString &reason);

    DOZoriDidiro &m_app;
    PictureUpload *m_upload;
};
