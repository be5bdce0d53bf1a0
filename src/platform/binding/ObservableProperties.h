#pragma once

// Generates observable properties from one table.
//
// A table is an X-macro whose rows are P(Type, name, setterName, initial...):
//
//   #define ROOM_PROPERTIES(P)                             (each line but the last ends in a
//       P(QString, account, setAccount, QString())          backslash)
//       P(double, videoWidth, setVideoWidth, std::nan(""))
//       P(int, roomZoom, setRoomZoom, 1)
//
// Inside a class derived (directly or not) from platform::binding::ObservableObject, with
// Q_OBJECT, one line
//
//   CLASSROOM_PROPERTIES(RoomModel, ROOM_PROPERTIES)
//
// gives for each row a getter `Type name() const`, a setter `void setterName(const Type &)` that
// applies the change rule (PropertyTraits<Type>) and announces the change, the member
// `m_name` holding the initial value (set at construction without a notification) and the
// by-name entry. A type with a comma in it needs an alias; the initial value may contain
// commas. A name that is a C++ keyword takes a trailing underscore (`virtual_`); its public
// name (notifications, access by name) is without it. The macro leaves the access at `public:`.
// The class's source file defines the by-name table with one line at namespace scope:
//
//   CLASSROOM_PROPERTY_TABLE(RoomModel, ROOM_PROPERTIES)
//
// CLASSROOM_STATIC_PROPERTIES(Class, TABLE) does the same for class-level properties: static
// getters and setters over static members, announced through `Class::staticEventDispatcher()`
// (a StaticPropertyDispatcher, which also gives by-name access to them). It works in any
// class, observable or not; its source file adds CLASSROOM_STATIC_PROPERTY_TABLE(Class, TABLE).

#include "platform/binding/ObservableObject.h"
#include "platform/binding/StaticPropertyDispatcher.h"

#define CLASSROOM_PROPERTY_ACCESSORS_(Type, name, setter, ...)                                   \
    Type name() const { return m_##name; }                                                      \
    void setter(const Type &value) { this->assignProperty(m_##name, value, #name); }

#define CLASSROOM_PROPERTY_MEMBER_(Type, name, setter, ...) Type m_##name = __VA_ARGS__;

#define CLASSROOM_PROPERTY_ENTRY_(Type, name, setter, ...)                                       \
    ::platform::binding::PropertyTable::Entry{                                                  \
        ::platform::binding::propertyPublicName(#name),                                                                  \
        [](const ::platform::binding::ObservableObject &o) -> QVariant {                       \
            return ::platform::binding::PropertyTraits<Type>::toVariant(                       \
                static_cast<const ClassroomPropertyOwner_ &>(o).name());                       \
        },                                                                                      \
        [](::platform::binding::ObservableObject &o, const QVariant &v) -> bool {              \
            Type converted{};                                                                   \
            if (!::platform::binding::PropertyTraits<Type>::fromVariant(v, converted))         \
                return false;                                                                   \
            static_cast<ClassroomPropertyOwner_ &>(o).setter(converted);                       \
            return true;                                                                        \
        },                                                                                      \
        QMetaType::fromType<Type>()},

#define CLASSROOM_PROPERTIES(Class, TABLE)                                                       \
public:                                                                                         \
    TABLE(CLASSROOM_PROPERTY_ACCESSORS_)                                                        \
    static ::platform::binding::PropertyTable &classroomPropertyTable();                        \
                                                                                                \
private:                                                                                        \
    TABLE(CLASSROOM_PROPERTY_MEMBER_)                                                           \
    [[no_unique_address]] ::platform::binding::PropertyTableLink m_classroomPropertyLink{      \
        this, Class::classroomPropertyTable()};                                                 \
                                                                                                \
public:

// The by-name table itself, in the class's source file: its entries instantiate a getter and a
// setter for every property, which every file including the class would otherwise compile again.
#define CLASSROOM_PROPERTY_TABLE(Class, TABLE)                                                   \
    ::platform::binding::PropertyTable &Class::classroomPropertyTable()                         \
    {                                                                                           \
        using ClassroomPropertyOwner_ = Class;                                                  \
        using ClassroomPropertyEntry_ = ::platform::binding::PropertyTable::Entry;              \
        static ::platform::binding::PropertyTable table(                                        \
            std::vector<ClassroomPropertyEntry_>{TABLE(CLASSROOM_PROPERTY_ENTRY_)});            \
        return table;                                                                           \
    }

#define CLASSROOM_STATIC_PROPERTY_ACCESSORS_(Type, name, setter, ...)                            \
    static Type name() { return s_##name; }                                                     \
    static void setter(const Type &value)                                                       \
    {                                                                                           \
        staticEventDispatcher().assignProperty(s_##name, value, #name);                         \
    }

#define CLASSROOM_STATIC_PROPERTY_MEMBER_(Type, name, setter, ...) static inline Type s_##name = __VA_ARGS__;

#define CLASSROOM_STATIC_PROPERTY_ENTRY_(Type, name, setter, ...)                                \
    ::platform::binding::StaticPropertyDispatcher::Entry{                                       \
        ::platform::binding::propertyPublicName(#name),                                                                  \
        []() -> QVariant {                                                                      \
            return ::platform::binding::PropertyTraits<Type>::toVariant(                       \
                ClassroomStaticPropertyOwner_::name());                                         \
        },                                                                                      \
        [](const QVariant &v) -> bool {                                                         \
            Type converted{};                                                                   \
            if (!::platform::binding::PropertyTraits<Type>::fromVariant(v, converted))         \
                return false;                                                                   \
            ClassroomStaticPropertyOwner_::setter(converted);                                   \
            return true;                                                                        \
        }},

#define CLASSROOM_STATIC_PROPERTIES(Class, TABLE)                                                \
public:                                                                                         \
    TABLE(CLASSROOM_STATIC_PROPERTY_ACCESSORS_)                                                 \
    static ::platform::binding::StaticPropertyDispatcher &staticEventDispatcher();              \
                                                                                                \
private:                                                                                        \
    TABLE(CLASSROOM_STATIC_PROPERTY_MEMBER_)                                                    \
                                                                                                \
public:

// The dispatcher with the by-name entries, in the class's source file (see
// CLASSROOM_PROPERTY_TABLE).
#define CLASSROOM_STATIC_PROPERTY_TABLE(Class, TABLE)                                            \
    ::platform::binding::StaticPropertyDispatcher &Class::staticEventDispatcher()               \
    {                                                                                           \
        using ClassroomStaticPropertyOwner_ = Class;                                            \
        static ::platform::binding::StaticPropertyDispatcher dispatcher(                        \
            QStringLiteral(#Class), {TABLE(CLASSROOM_STATIC_PROPERTY_ENTRY_)});                 \
        return dispatcher;                                                                      \
    }
