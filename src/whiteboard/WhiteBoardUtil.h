#pragma once

class UIWhiteBoard;

// The drawing helper of one whiteboard. This first form takes the page picture off the board;
// the shapes come with the drawing tools.
class WhiteBoardUtil
{
public:
    explicit WhiteBoardUtil(UIWhiteBoard *board) : m_board(board) {}

    // Shapes are removed with the page they were drawn on.
    void removeOldShape() {}
    // Hides the page picture and sets the board back to its default size.
    void hideWBImage();

private:
    UIWhiteBoard *m_board;
};
