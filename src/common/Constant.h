#pragma once

class AssetImage;

// Named images and side flags of the pop-up windows: the window-button faces, the resize
// cursors, and the sides of a window a resize zone lies on (a corner is the OR of its sides).
class Constant
{
public:
    static const AssetImage &WINDOW_MIN_BUTTON_1();
    static const AssetImage &WINDOW_MIN_BUTTON_2();
    static const AssetImage &WINDOW_MAX_BUTTON_1();
    static const AssetImage &WINDOW_MAX_BUTTON_2();
    static const AssetImage &WINDOW_CLOSE_BUTTON_1();
    static const AssetImage &WINDOW_CLOSE_BUTTON_2();
    static const AssetImage &VERTICAL_SIZE();
    static const AssetImage &HORIZONTAL_SIZE();
    static const AssetImage &LEFT_OBLIQUE_SIZE();
    static const AssetImage &RIGHT_OBLIQUE_SIZE();

    static constexpr int SIDE_OTHER = 0;
    static constexpr int SIDE_TOP = 1;
    static constexpr int SIDE_BOTTOM = 2;
    static constexpr int SIDE_LEFT = 4;
    static constexpr int SIDE_RIGHT = 8;
};
