#pragma once

class LocalVideoPublisher;
class PlayerWindowLayout;
class UIRight;
class UIRoom;
class UITabNavigator;
class UIVideoLayoutArea;
class UIVideosLayoutArea;
class UIWhiteBoard;
class VideoLayoutArea;

// The views a handler drives, through the room model's references: each is null while its
// view does not exist, and every use tests it first. The one way handlers reach views.
namespace HandlerViews {

UIRoom *room();
UIRight *right();
UIVideoLayoutArea *stage();
UIVideosLayoutArea *wall();
// The area of the room's mode: the stage in discussion mode, the wall in wall mode, else null.
VideoLayoutArea *areaOfMode();
// The room view's local publisher; null without the room view or without a publisher.
LocalVideoPublisher *localVideo();
// The whiteboard tabs, and the whiteboard on the tab page named by a tab's number.
UITabNavigator *workspace();
UIWhiteBoard *tabWhiteBoard(double tab);
// The room's shared-media player window.
PlayerWindowLayout *player();

} // namespace HandlerViews
