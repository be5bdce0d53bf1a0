#pragma once

// Puts the program's top-level views into the root view stack: the initializing view, the
// login view, the room view, the room-password view and the connection-error view; the
// developer test view only in builds made with CLASSROOM_DEV_TEST_VIEW. It also lets the video
// cells open the pickers.
namespace RootViews {
void install();
}
