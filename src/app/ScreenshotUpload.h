#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>

class DOZoriDidiro;
class ShareFile;

// Turns a desktop screenshot into a shared file of the room: the picture goes as JPEG (quality
// 100) in the raw body of a POST to the room's photograph address, is then registered with the
// web application ("saveUploadFile", a POST form, since it carries the user's password) and
// announced to the room with an "addShareFileEvent". Every failure on the way says so.
class ScreenshotUpload : public QObject
{
    Q_OBJECT
public:
    explicit ScreenshotUpload(DOZoriDidiro &app);

    // Ctrl+Alt+X asks for a screenshot; other keys pass.
    void onKDown(int key, Qt::KeyboardModifiers modifiers);
    void onShotComplete(const QImage &picture);
    void shotCompleteHandler(const QString &replyText);
    void saveUploadFile(const std::shared_ptr<ShareFile> &record);

    // The JPEG bytes of a picture at quality 100 (empty when it cannot be encoded).
    static QByteArray encodeJpeg(const QImage &picture);
    // The "YYMMDDJJNNSS" stamp of a local time.
    static QString stamp(const QDateTime &time);

private:
    // A transport failure ("Public_RequestFails") and a refusal (its reason, or the general
    // request fault when the reply gives none or is no reply document).
    static void showTransportFault();
    static void showRefusal(const QString &reason);

    DOZoriDidiro &m_app;
};
