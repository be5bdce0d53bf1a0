#pragma once

#include "platform/value/Value.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// What the room model's room logic asks of the rest of the program: configuration keys,
// language texts, the hosting page, the application's exit and file download, fetching an
// address ahead of use and ring tones. Each reaches the part of the program that owns it; the
// hooks let the shell plug in what only it has and let tests watch what happened.
class ModelNeighbours
{
public:
    ModelNeighbours() = delete;

    // A web configuration key as text: empty when the key or the document is missing, and
    // "null"/"undefined" read as empty.
    static QString config(const QString &key);
    // A language text by key, and with "{0}", "{1}", ... replaced by the values.
    static QString lang(const QString &key);
    static QString langs(const QString &key, const QList<platform::Value> &values);

    // Replaces the web configuration for lookups (tests; the application leaves it empty).
    static inline std::function<QString(const QString &key)> configLookup;
    // Calls a function of the hosting web page; false where there is no page.
    static inline std::function<bool(const QString &function, const QString &argument)> pageCall;
    // Ends the application (the application object's exit by default).
    static inline std::function<void()> exitClient;
    // Offers to save `url` under the suggested name (the application object's download by
    // default); false when nothing was offered.
    static inline std::function<bool(const QUrl &url, const QString &fileName)> saveFile;
    // Fetches an address ahead of its use and keeps nothing of it.
    static inline std::function<void(const QUrl &url)> prefetch;
    // Plays a ring tone `loop` times; there is no sound output of its own in the program yet.
    static inline std::function<void(const QUrl &url, int loop)> playSound;

    // How many cameras and microphones the device lists; none until the capture layer tells.
    static inline std::function<int()> cameraCount = [] { return 0; };
    static inline std::function<int()> microphoneCount = [] { return 0; };

    // The services, through their hook when one is set.
    static bool callPage(const QString &function, const QString &argument = QString());
    static void exitApplication();
    static bool offerDownload(const QUrl &url, const QString &fileName);
    static void fetchAhead(const QUrl &url);
    static void ring(const QUrl &url, int loop);

    // Empties every hook (tests).
    static void reset();
};
