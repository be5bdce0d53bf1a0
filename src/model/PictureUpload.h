#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

class QWidget;
class ShareFile;

namespace platform::http {
class HttpCall;
}

// Turns a picture into a new shared file of the room, in two requests the caller drives:
//
//   1. uploadPicture(): the picture goes as JPEG (quality 100) in the raw body of a POST to the
//      room's photograph address; the server stores it and names the stored file. Ends in
//      exactly one pictureAnswered(): Accepted with the new file's record (id "0", not yet
//      registered), Refused with the server's `result` text, or Failed when the request did not
//      complete (no answer in time, transport error, no picture, no room). So a caller's guard
//      (a busy flag, a disabled button) released on pictureAnswered() is always released.
//   2. registerFile(): the record is registered with the web application ("saveUploadFile", a
//      POST form, since it carries the user's password). Ends in exactly one registered():
//      Accepted with the record's id set from the answer, Refused with the answer's
//      `resultInfo`, or Failed.
//
// What happens between and after the two steps (announcing the file, messages, closing a
// window) differs per caller and is theirs; announce() is the usual way to tell the room.
// One object runs one picture at a time: a new uploadPicture() while one waits is refused at
// once (Failed) and the waiting one goes on.
class PictureUpload : public QObject
{
    Q_OBJECT
public:
    // What a caller supplies for one picture.
    struct Order
    {
        QString fileName;       // the name the file is listed under
        QString ownerId;        // the user the file belongs to
        int publicFile = 1;     // 1: every participant sees it; 0: only the owner (and administrators)
        // Asks the photograph server to prefix the stored name ("vote_"); empty for none.
        QString storedNamePrefix;
    };

    struct Outcome
    {
        enum class Kind { Accepted, Refused, Failed };
        Kind kind = Kind::Failed;
        // Refused: the server's own words (plain text), possibly empty.
        QString reason;
        // Accepted: the file's record.
        std::shared_ptr<ShareFile> record;

        bool accepted() const { return kind == Kind::Accepted; }
    };

    // Longest silence of the picture request before it counts as failed.
    static constexpr int kPictureTimeoutMs = 30'000;

    explicit PictureUpload(QObject *parent = nullptr);
    ~PictureUpload() override;

    // `source` drawn from its own origin at its own scale into an opaque white picture of `size`
    // (what lies beyond is cut off). A null picture when the size is empty or there is no source.
    static QImage snapshot(QWidget *source, const QSize &size);

    void uploadPicture(const QImage &picture, const Order &order);
    void uploadSnapshot(QWidget *source, const QSize &size, const Order &order)
    {
        uploadPicture(snapshot(source, size), order);
    }
    // `encodeTexts`: the account and the file name go through the room's text encoding, as the
    // web application's file actions expect (the desktop screenshot sends them as they are).
    void registerFile(const std::shared_ptr<ShareFile> &record, bool encodeTexts = true);

    // Tells the room about a registered file ("addShareFileEvent"); every client that may see it
    // lists it when the server relays it back.
    static void announce(const std::shared_ptr<ShareFile> &record);

    // The picture request is waiting for its answer.
    bool uploading() const { return !m_picture.isNull(); }

    // Where a picture for `order` goes: the room's photograph address, with the stored-name
    // prefix added as a query variable. Invalid when the room gives no http(s) address.
    static QUrl pictureAddress(const QString &photographUrl, const Order &order);

Q_SIGNALS:
    void pictureAnswered(const PictureUpload::Outcome &outcome);
    void registered(const PictureUpload::Outcome &outcome);

private:
    void onPictureAnswer(const QString &text, const Order &order);
    void endPicture(const Outcome &outcome);

    QPointer<platform::http::HttpCall> m_picture;
};
