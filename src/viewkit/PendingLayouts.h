#pragma once

class QWidget;

namespace PendingLayouts {

// Polishes `root` and its children and redoes at once, deepest first, every layout among them
// that a change asked to redo, as their posted layout requests would one turn of the event loop
// after the other. Size hints and places read next count every change made so far, so code
// that fits widgets to a change can run right after it instead of from the layout passes.
// Nothing while `root` is not shown: like Qt's own, its layouts wait for the show, which gives
// the widgets their sizes.
void redo(QWidget *root);

} // namespace PendingLayouts
