/*
 * Shows one page at a time and builds pages on demand. The constructor makes an empty stack and
 * registers itself with the model, initMain() adds a bare slot per view, and setSelectedIndex()
 * fills a slot from its factory or the placeholder and brings it to the front. Factories are
 * shared by the whole process; one registered after its slot is filled does not replace the view
 * there.
 */
#include "app/UIMain.h"

#include "assets/EmbedUtil.h"
#include "common/UIText.h"
#include "model/QvliveModelLocator.h"

#include <QHash>
#include <QLabel>
#include <QMovie>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
QHash<int, UIMain::ViewFactory> &factories()
{
    static QHash<int, UIMain::ViewFactory> map;
    return map;
}

// The position in this list is the view index, so the order must match the one used for the
// factories.
const char *const kViewNames[UIMain::kViewCount] = {"UITest", "UIInitialize", "UILogin", "UIRoom", "UIRoomPassword",
                                                    "UIConnectError"};
} // namespace

UIMain::UIMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uiMain"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_vsStack = new QStackedWidget(this);
    m_vsStack->setObjectName(QStringLiteral("vsStack"));
    column->addWidget(m_vsStack);
    QvliveModelLocator::getInstance()->setUiMain(this);
}

void UIMain::setViewFactory(int index, ViewFactory factory)
{
    factories().insert(index, std::move(factory));
}

void UIMain::clearViewFactories()
{
    factories().clear();
}

void UIMain::initMain()
{
    // A second call would append another set of slots, so it is ignored.
    if (!m_slots.isEmpty())
        return;
    for (int i = 0; i < kViewCount; ++i) {
        auto *slot = new QWidget(m_vsStack);
        auto *box = new QVBoxLayout(slot);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        m_slots.append(slot);
        m_vsStack->addWidget(slot);
    }
    // The slots stay empty: a view comes into being when its index is selected.
}

QWidget *UIMain::view(int index) const
{
    // A slot holds at most one view, so an empty layout means it has not been created yet.
    if (index < 0 || index >= m_slots.size() || !m_slots.at(index)->layout()->count())
        return nullptr;
    return m_slots.at(index)->layout()->itemAt(0)->widget();
}

void UIMain::setSelectedIndex(int index)
{
    // The index is stored even when it has no slot, so a selection made before initMain() shows
    // nothing until it is made again. That repeat builds the view but emits no signal: selecting 0
    // first, for example, matches the initial value.
    const bool changed = index != m_selectedIndex;
    m_selectedIndex = index;
    if (index >= 0 && index < m_slots.size()) {
        QWidget *slot = m_slots.at(index);
        if (!view(index)) {
            const ViewFactory factory = factories().value(index);
            QWidget *created = factory ? factory() : placeholder(index);
            slot->layout()->addWidget(created);
        }
        m_vsStack->setCurrentWidget(slot);
    }
    // Emitted last, so listeners find the new view already in place.
    if (changed)
        emit selectedIndexChanged(index);
}

QWidget *UIMain::placeholder(int index)
{
    // Stands in for a view that is not part of the program yet: the loading animation and the
    // loading text, so the window shows where start-up got to.
    auto *page = new QWidget;
    // The index must lie within kViewNames; setSelectedIndex() has checked it against the slots,
    // which are equal in number.
    page->setObjectName(QString::fromLatin1(kViewNames[index]));
    auto *column = new QVBoxLayout(page);
    column->setAlignment(Qt::AlignCenter);
    auto *animation = new QLabel(page);
    QMovie *movie = EmbedUtil::SWF_LOADING.createMovie(animation);
    animation->setMovie(movie);
    movie->start();
    column->addWidget(animation, 0, Qt::AlignCenter);
    auto *text = new QLabel(UIText::get(QStringLiteral("UIInitialize_LoadingResources")), page);
    text->setTextFormat(Qt::PlainText);
    column->addWidget(text, 0, Qt::AlignCenter);
    return page;
}
