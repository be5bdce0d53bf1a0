/*
 * Finds the icon of a file type in one table that pairs type names with EmbedUtil images. image()
 * lowers the query and scans for an exact match, while types() returns the names in table order,
 * so a new row serves both. Names must be entered in lower case, since the lowered query cannot
 * match a capital.
 */
#include "common/FileTypeIcon.h"

#include "assets/EmbedUtil.h"

namespace {
struct Entry
{
    const char *type;
    // Points at an EmbedUtil image without owning it; rows may share one, as htm, html and shtml
    // do.
    const AssetImage *image;
};

const QList<Entry> &table()
{
    static const QList<Entry> entries{
        {"gif", &EmbedUtil::GIF},   {"jpg", &EmbedUtil::JPG},   {"pdf", &EmbedUtil::PDF},
        {"png", &EmbedUtil::PNG},   {"doc", &EmbedUtil::DOC},   {"ppt", &EmbedUtil::PPT},
        {"xls", &EmbedUtil::XLS},   {"docx", &EmbedUtil::DOCX}, {"pptx", &EmbedUtil::PPTX},
        {"xlsx", &EmbedUtil::XLSX}, {"swf", &EmbedUtil::SWF},   {"flv", &EmbedUtil::FLV},
        {"avi", &EmbedUtil::AVI},   {"mpg", &EmbedUtil::MPG},   {"mpeg", &EmbedUtil::MPEG},
        {"wmv", &EmbedUtil::WMV},   {"3gp", &EmbedUtil::GP3},   {"mov", &EmbedUtil::MOV},
        {"mp4", &EmbedUtil::MP4},   {"asf", &EmbedUtil::ASF},   {"asx", &EmbedUtil::ASX},
        {"rm", &EmbedUtil::RM},     {"rmvb", &EmbedUtil::RMVB}, {"mp3", &EmbedUtil::MP3},
        {"f4v", &EmbedUtil::F4V},   {"rtmp", &EmbedUtil::RTMP}, {"htm", &EmbedUtil::HTML},
        {"html", &EmbedUtil::HTML}, {"shtml", &EmbedUtil::HTML},
    };
    return entries;
}
} // namespace

const AssetImage *FileTypeIcon::image(const QString &fileType)
{
    const QString type = fileType.toLower();
    for (const Entry &entry : table())
        if (type == QLatin1String(entry.type))
            return entry.image;
    return nullptr;
}

QStringList FileTypeIcon::types()
{
    QStringList out;
    for (const Entry &entry : table())
        out << QString::fromLatin1(entry.type);
    return out;
}
