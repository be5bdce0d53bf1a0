#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// The chat panel. This first form holds the list of chat lines (`msgBox`, oldest first) that
// the room logic fills and the clear operation; the input, the receiver choice and the sending
// come with the chat views. It registers itself as the model's `uiMessage`.
class UIMessage : public QWidget
{
    Q_OBJECT
public:
    explicit UIMessage(QWidget *parent = nullptr);

    // The lines in order, oldest first.
    int lineCount() const;
    QWidget *lineAt(int index) const;
    void appendLine(QWidget *line);
    void removeLineAt(int index);
    // Removes every line and starts the model's line count again from 0.
    void clearChatContent();
    // Returns the panel to its default layout; with synchronisation on, the others are told.
    void setDefaultLayout();
    int defaultLayoutCount() const { return m_defaultLayoutCount; }

    QWidget *msgBox() const { return m_msgBox; }

private:
    QScrollArea *m_scroller;
    QWidget *m_msgBox;
    QVBoxLayout *m_lines;
    int m_defaultLayoutCount = 0;
};
