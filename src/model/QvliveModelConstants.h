/*
 * Holds the fixed names, sizes, colours, file suffixes and default values of the room model as one
 * macro table, expanded through a P that the user of the table supplies. Code reads an entry by
 * calling it as a static function of the model: QvliveConfigIntake builds its store names from
 * LOCAL_SO_SETTING_NAME() and LOCAL_SO_FONT_NAME(), and takes 15 from DEFAULT_RIGHT_WIDTH(). A
 * changed value here therefore reaches every such place at once, including names under which data
 * is stored.
 */
#pragma once

// Class-level properties of the room model, in declaration order. They are constants in
// practice; only DEFAULT_AUDIO_GAIN (raised on the desktop) and netConnectionID (counts media
// connections) are written after start-up. Rows: P(Type, name, setterName, initial).

#include <QString>
#include <QStringList>

// The parentheses around each QStringList are required: the preprocessor splits macro arguments at
// commas inside braces, but not inside parentheses. List suffixes are lower case without a dot,
// while the two single replacement suffixes carry one. SUFFIX_ALLOW_TYPES has 14 entries, exactly
// the 7 of SUFFIX_REPLACE_NOT_SHARE_FILE and the 7 of SUFFIX_REPLACE_IMAGE_SHARE_FILE, so a new
// allowed type belongs in one of those too. None of the SUFFIX_REPLACE_FLV_SHARE_FILE entries is
// among the 14. The default layouts are the text "6" but LAYOUT_MIN_NUM is the number 6, so
// comparing them takes a conversion. MAX_INT is 999999999, below the 2147483647 of a 32-bit int.
#define QVLIVE_MODEL_CONSTANTS(P)                                                                  \
    P(QString, QV_VERSION, setQV_VERSION, QStringLiteral("1.0"))                                   \
    P(double, STATE_VIEW_TEST, setSTATE_VIEW_TEST, 0)                                              \
    P(double, STATE_VIEW_INITIALIZE, setSTATE_VIEW_INITIALIZE, 1)                                  \
    P(double, STATE_VIEW_LOGIN, setSTATE_VIEW_LOGIN, 2)                                            \
    P(double, STATE_VIEW_ROOM, setSTATE_VIEW_ROOM, 3)                                              \
    P(double, STATE_VIEW_ROOMPASSWORD, setSTATE_VIEW_ROOMPASSWORD, 4)                              \
    P(double, STATE_VIEW_CONNECTERROR, setSTATE_VIEW_CONNECTERROR, 5)                              \
    P(QString, LOCAL_SO_KICK_NAME, setLOCAL_SO_KICK_NAME, QStringLiteral("kickLocalSO"))           \
    P(QString, LOCAL_SO_SETTING_NAME, setLOCAL_SO_SETTING_NAME,                                    \
      QStringLiteral("settingLocalSO_150410"))                                                     \
    P(QString, LOCAL_SO_REMEMBER_NAME, setLOCAL_SO_REMEMBER_NAME, QStringLiteral("rememberLocalSO")) \
    P(QString, LOCAL_SO_FONT_NAME, setLOCAL_SO_FONT_NAME, QStringLiteral("fontLocalSO"))           \
    P(QString, REQUEST_METHOD, setREQUEST_METHOD, QStringLiteral("GET"))                           \
    P(QStringList, SUFFIX_ALLOW_TYPES, setSUFFIX_ALLOW_TYPES,                                      \
      (QStringList{"jpg", "gif", "png", "flv", "mp3", "mp4", "f4v", "pdf", "ppt", "doc", "xls",    \
                   "pptx", "docx", "xlsx"}))                                                       \
    P(QStringList, SUFFIX_REPLACE_NOT_IMAGE, setSUFFIX_REPLACE_NOT_IMAGE,                          \
      (QStringList{"jpg", "gif", "png"}))                                                          \
    P(QStringList, SUFFIX_REPLACE_NOT_SHARE_FILE, setSUFFIX_REPLACE_NOT_SHARE_FILE,                \
      (QStringList{"jpg", "gif", "png", "flv", "mp3", "mp4", "f4v"}))                              \
    P(QStringList, SUFFIX_REPLACE_IMAGE_SHARE_FILE, setSUFFIX_REPLACE_IMAGE_SHARE_FILE,            \
      (QStringList{"pdf", "ppt", "doc", "xls", "pptx", "docx", "xlsx"}))                           \
    P(QStringList, SUFFIX_REPLACE_FLV_SHARE_FILE, setSUFFIX_REPLACE_FLV_SHARE_FILE,                \
      (QStringList{"avi", "mpg", "mpeg", "wmv", "3gp", "mov", "asf", "asx", "wmv9", "rm", "rmvb"})) \
    P(QStringList, SUFFIX_PLAYER_SHARE_FILE, setSUFFIX_PLAYER_SHARE_FILE, (QStringList{"mp3"}))    \
    P(QString, SUFFIX_IMAGE_SHARE_FILE, setSUFFIX_IMAGE_SHARE_FILE, QStringLiteral(".png"))        \
    P(QString, SUFFIX_FLV_SHARE_FILE, setSUFFIX_FLV_SHARE_FILE, QStringLiteral(".flv"))            \
    P(QString, USER_WIN_NAME, setUSER_WIN_NAME, QStringLiteral("userWinItem_"))                    \
    P(QString, USERS_WIN_NAME, setUSERS_WIN_NAME, QStringLiteral("usersWinItem_"))                 \
    P(QString, ROLLCALL_WIN_NAME, setROLLCALL_WIN_NAME, QStringLiteral("rollcallWinItem_"))        \
    P(QString, POLLING_WIN_NAME, setPOLLING_WIN_NAME, QStringLiteral("pollingWinItem_"))           \
    P(QString, FILE_RESTRICT, setFILE_RESTRICT, QStringLiteral("^<>&"))                            \
    P(int, LAYOUT_MIN_NUM, setLAYOUT_MIN_NUM, 6)                                                   \
    P(int, ROOM_MODE_0, setROOM_MODE_0, 0)                                                         \
    P(int, ROOM_MODE_1, setROOM_MODE_1, 1)                                                         \
    P(int, ROOM_MODE_2, setROOM_MODE_2, 2)                                                         \
    P(double, MAX_INT, setMAX_INT, 999999999)                                                      \
    P(int, WHITE_BOARD_MAX_TAB, setWHITE_BOARD_MAX_TAB, 3)                                         \
    P(QString, DEFAULT_ROOM_LAYOUT, setDEFAULT_ROOM_LAYOUT, QStringLiteral("6"))                   \
    P(QString, DEFAULT_VIDEOS_LAYOUT, setDEFAULT_VIDEOS_LAYOUT, QStringLiteral("6"))               \
    P(QString, RECORD_TYPE_0, setRECORD_TYPE_0, QStringLiteral("sharing"))                         \
    P(QString, RECORD_TYPE_1, setRECORD_TYPE_1, QStringLiteral("courseware"))                      \
    P(int, DEFAULT_LOGIN_WIDTH, setDEFAULT_LOGIN_WIDTH, 650)                                       \
    P(int, DEFAULT_LOGIN_HEIGHT, setDEFAULT_LOGIN_HEIGHT, 360)                                     \
    P(int, DEFAULT_CAM_PHOTO_HEIGHT, setDEFAULT_CAM_PHOTO_HEIGHT, 525)                             \
    P(int, DEFAULT_ROOM_TITLE_HEIGHT, setDEFAULT_ROOM_TITLE_HEIGHT, 35)                            \
    P(int, DEFAULT_ROOM_NOTE_HEIGHT, setDEFAULT_ROOM_NOTE_HEIGHT, 31)                              \
    P(int, DEFAULT_RIGHT_WIDTH, setDEFAULT_RIGHT_WIDTH, 322)                                       \
    P(int, DEFAULT_RIGHT_VIDEO_HEIGHT, setDEFAULT_RIGHT_VIDEO_HEIGHT, 287)                         \
    P(int, DEFAULT_RIGHT_CONTROL_HEIGHT, setDEFAULT_RIGHT_CONTROL_HEIGHT, 49)                      \
    P(int, DEFAULT_RIGHT_VIDEOS_CONTROL_HEIGHT, setDEFAULT_RIGHT_VIDEOS_CONTROL_HEIGHT, 134)       \
    P(int, DEFAULT_LIST_WIDTH, setDEFAULT_LIST_WIDTH, 335)                                         \
    P(bool, DEFAULT_P_VIDEO_FLAG, setDEFAULT_P_VIDEO_FLAG, true)                                   \
    P(bool, DEFAULT_P_AUDIO_FLAG, setDEFAULT_P_AUDIO_FLAG, true)                                   \
    P(int, DEFAULT_VIDEO_MODE_WITDH, setDEFAULT_VIDEO_MODE_WITDH, 320)                             \
    P(int, DEFAULT_VIDEO_QUALITY, setDEFAULT_VIDEO_QUALITY, 70)                                    \
    P(int, DEFAULT_AUDIO_GAIN, setDEFAULT_AUDIO_GAIN, 50)                                          \
    P(int, DEFAULT_NOISE_SUPPRESSION_LEVEL, setDEFAULT_NOISE_SUPPRESSION_LEVEL, -30)               \
    P(double, DEFAULT_SOUND_VOLUME, setDEFAULT_SOUND_VOLUME, 0.8)                                  \
    P(int, DEFAULT_VIDEO_MAX_WITDH, setDEFAULT_VIDEO_MAX_WITDH, 640)                               \
    P(int, DEFAULT_VIDEO_MAX_HEIGHT, setDEFAULT_VIDEO_MAX_HEIGHT, 480)                             \
    P(double, HEAD_FILTERS_COLOR, setHEAD_FILTERS_COLOR, 0)                                        \
    P(double, SEND_COLOR, setSEND_COLOR, 0xFF00FF)                                                 \
    P(double, ACCEPT_COLOR, setACCEPT_COLOR, 0x0000FF)                                             \
    P(double, SELF_COLOR, setSELF_COLOR, 0xCC0000)                                                 \
    P(double, ADMIN_COLOR, setADMIN_COLOR, 0xFF0000)                                               \
    P(double, netConnectionID, setNetConnectionID, 0)                                              \
    P(QString, INIT_TIME, setINIT_TIME, QStringLiteral("00:00"))
