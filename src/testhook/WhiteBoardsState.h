#pragma once

#include <QJsonObject>

class QvliveModelLocator;

// What the client's whiteboards show, for the end-to-end tests: the tabs in their order, each
// with the page it shows ("FILE/PAGE", empty for none) and how many strokes are drawn on it,
// the tab shown and the room's current whiteboard as the model holds it:
//   {"tabs":[{"tab":"0","page":"…","strokes":N}…],"shown":"0","current":"0"}
// Empty before the room view has its workspace.
QJsonObject whiteBoardsState(const QvliveModelLocator *model);
