#pragma once

#include "vo/ObservableRecord.h"

// One shared file as the web application lists it: owner, name, type, address and pages.
#define SHARE_FILE_PROPERTIES(P)                                                                   \
    P(QString, id, setId, QString())                                                               \
    P(QString, userID, setUserID, QString())                                                       \
    P(QString, converType, setConverType, QString())                                               \
    P(QString, fileName, setFileName, QString())                                                   \
    P(QString, fileType, setFileType, QString())                                                   \
    P(QString, url, setUrl, QString())                                                             \
    P(double, count, setCount, 0)                                                                  \
    P(double, publicFile, setPublicFile, 0)                                                        \
    P(double, currentCount, setCurrentCount, 1)

class ShareFile : public ObservableRecord
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(ShareFile, SHARE_FILE_PROPERTIES)

public:
    ShareFile() = default;

    // Every field from the source; a missing `currentCount` is NaN like any missing number.
    static std::shared_ptr<ShareFile> parseObject(const FieldSource &source);
};
