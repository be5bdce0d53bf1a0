#pragma once

class AssetImage;

// The one custom mouse cursor of the application. Replacing it with the image set last does
// nothing; a null image removes the custom cursor. Offsets place the image's top-left corner
// relative to the pointer (an offset of -6, -6 puts the hot spot 6 pixels into the image).
class CursorUtils
{
public:
    static void changeCursor(const AssetImage *image, double offsetX = 0, double offsetY = 0);
    // Sets the application cursor, whoever set the one before; used by changeCursor and by the
    // move-and-resize managers, which keep their own record of what they set last.
    static void applyCursor(const AssetImage *image, double offsetX, double offsetY);
    static const AssetImage *currentType();

private:
    static const AssetImage *s_currentType;
};
