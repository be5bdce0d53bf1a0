#pragma once

#include <QString>

#include <functional>

class QvliveModelLocator;

// Copies the web configuration and the room information reply into the room model at start-up.
// Every text but the domain passes QvliveModelLocator::replaceNull first (a missing key, "null"
// and "undefined" are empty text); a number read from empty text is 0, from text that is no number NaN (0 in an
// integer property); only the keys named below have fallbacks of their own.
class QvliveConfigIntake
{
public:
    // The text of a configuration key; a null QString when the key is missing.
    using Lookup = std::function<QString(const QString &key)>;

    // The address `mixingUrl` takes when the configuration gives none.
    static constexpr const char *kDefaultMixingUrl = "http://127.0.0.1:5080/mixing/";

    static void applyWebConfig(QvliveModelLocator &model, const Lookup &config);

    // The fields of the web application's room information reply that the model takes.
    struct RoomInfo {
        QString httpServlet;
        QString fileServer;
        QString converType;
        QString encodeChineseFlag;
        QString hideMonitoringSelfVideoFlag;
        QString mobileFlag;
    };
    // `config` gives the whole `http_servlet` value that replaces an empty room servlet.
    static void applyRoomInfo(QvliveModelLocator &model, const RoomInfo &info, const Lookup &config);

    // The hosting browser's name: a Chrome-kind browser sets `webkit` and the wider chat text
    // spacing.
    static void applyBrowser(QvliveModelLocator &model, const QString &browser);

    // Configuration numbers that size pictures, loops and lists are kept in sane ranges, so a
    // mistyped value cannot make the client draw a gigapixel picture or loop for minutes.
    static constexpr double kMaxPictureSide = 8192;     // capture, document and live sizes
    static constexpr int kMaxFrameRate = 120;           // frames per second
    static constexpr int kMaxMessageChars = 10000;      // characters of one chat message
    // A size within [0, kMaxPictureSide]; NaN (no value) stays NaN.
    static double pictureSide(double value);

    // Conversions of configuration text.
    static double number(const QString &text);
    static int integer(const QString &text);
    // The servlet address up to and including its first "/servlet/"; unchanged without one.
    static QString servletBase(const QString &httpServlet);
    // The file server address before its first "run"; empty without one.
    static QString fileServerBase(const QString &fileServer);
};
