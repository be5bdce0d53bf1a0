#pragma once

#include "platform/binding/PropertyChangeEvent.h"
#include "platform/binding/PropertyTraits.h"

#include <QVariantHash>
#include <QWidget>

// The base of the look's skinnable elements (sliders, their skins, part buttons, part skins).
//
// Styles: named values set on the element itself. Looking one up takes the element's own value,
// then, for an inheriting style, the value of the nearest enclosing element, then the theme's
// default. Setting a style tells the element (styleChanged with the name), and for an
// inheriting style also every element inside it that has no value of its own. A change of all
// styles is told with a null name.
//
// Observable properties: a write that stores a different value announces "propertyChange"
// (name, old and new value) when anything listens; a write of the stored value does nothing.
class SkinWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SkinWidget(QWidget *parent = nullptr);

    QVariant getStyle(const QString &name) const;
    void setStyle(const QString &name, const QVariant &value);
    bool hasOwnStyle(const QString &name) const { return m_styles.contains(name); }

    // Reacts to a change of the named style (null: all styles may have changed).
    virtual void styleChanged(const QString &name);

    static bool isInheriting(const QString &name);
    static QVariant themeDefault(const QString &name);

    bool hasPropertyChangeListener() const;

signals:
    void propertyChange(const platform::binding::PropertyChangeEvent &event);

protected:
    // Where a style that the element does not hold comes from.
    virtual QVariant styleFallback(const QString &name) const;

    // One observable write; true when the value changed.
    template <typename T>
    bool assign(T &field, const T &value, const char *name)
    {
        return platform::binding::writeProperty(field, value, hasPropertyChangeListener(),
                                                [this, name](const QVariant &oldValue, const QVariant &newValue) {
                                                    announce(QString::fromLatin1(name), oldValue, newValue);
                                                });
    }
    void announce(const QString &name, const QVariant &oldValue, const QVariant &newValue);
    bool event(QEvent *event) override;

private:
    QVariantHash m_styles;
};
