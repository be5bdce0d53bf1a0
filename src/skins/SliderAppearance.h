#pragma once

// Generates a slider's appearance settings from one table of rows
// P(Type, name, Name, initial). For each row:
//   - `name()` reads the setting; `setName(v)` writes its backing property, marks the setting
//     changed (also when the value is the same) and asks for a commit pass;
//   - `_name()` / `set_name(v)` read and write the observable backing property "_name", which
//     announces "propertyChange" only when the value changes;
// SLIDER_APPEARANCE_COMMIT(TABLE) forwards every marked setting, in table order, through
// forwardAppearance, clearing its mark; SLIDER_APPEARANCE_MARK(TABLE) marks one by name.

#define SLIDER_APPEARANCE_DECLARE_(Type, name, Name, initial)                                    \
public:                                                                                         \
    Type name() const { return m__##name; }                                                     \
    void set##Name(const Type &value)                                                           \
    {                                                                                           \
        set_##name(value);                                                                      \
        m_##name##Changed = true;                                                               \
        invalidateProperties();                                                                 \
    }                                                                                           \
    Type _##name() const { return m__##name; }                                                  \
    void set_##name(const Type &value) { assign(m__##name, value, "_" #name); }                 \
                                                                                                \
private:                                                                                        \
    Type m__##name = initial;                                                                   \
    bool m_##name##Changed = false;

#define SLIDER_APPEARANCE(TABLE) TABLE(SLIDER_APPEARANCE_DECLARE_) public:

#define SLIDER_APPEARANCE_COMMIT_(Type, name, Name, initial)                                     \
    if (m_##name##Changed) {                                                                    \
        forwardAppearance(#name, QVariant::fromValue(name()));                                  \
        m_##name##Changed = false;                                                              \
    }

#define SLIDER_APPEARANCE_COMMIT(TABLE) TABLE(SLIDER_APPEARANCE_COMMIT_)

#define SLIDER_APPEARANCE_MARK_(Type, name, Name, initial)                                       \
    if (qstrcmp(property, #name) == 0)                                                          \
        m_##name##Changed = true;

#define SLIDER_APPEARANCE_MARK(TABLE) TABLE(SLIDER_APPEARANCE_MARK_)
