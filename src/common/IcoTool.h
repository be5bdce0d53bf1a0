/*
 * Gives access to five fixed pictures through static getters, so no instance is needed.
 */
#pragma once

class AssetImage;

// The message box's icons.
class IcoTool
{
public:
    static const AssetImage &ICO_INFO_ALERT();
    static const AssetImage &ICO_INFO_SUCC();
    static const AssetImage &ICO_INFO_FAILED();
    static const AssetImage &ICO_INFO_QUES();
    static const AssetImage &ICO_NOCAMERA();
};
