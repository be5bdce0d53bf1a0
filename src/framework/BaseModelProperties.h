/*
 * Keeps the base model's properties as row lists that other code expands with its own P macro, so
 * a property's type, setter and initial value are written once. BaseModelLocator expands both
 * lists to declare its properties, and the whiteboard list alone to load and save the store. An
 * initial value there lasts only until getWBLSO runs, which sets every whiteboard property from
 * the store: a number the store lacks becomes NaN, whatever its initial value. A new whiteboard
 * row therefore needs a matching default in defaultSettings as well.
 */
#pragma once

// Observable properties of the base model. Rows: P(Type, name, setterName, initial), in
// declaration order.

#include "platform/value/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

// A forward declaration is enough, since a shared_ptr member may hold an incomplete type; code
// that looks inside the object must include the full definition. The pointer shares ownership,
// whereas the QPointer for `app` owns nothing and turns null when the object is destroyed.
class ShareObjectListVO;

// The application object, the shared-object list, the remote method name, the version, the
// current language and the suffix of the whiteboard settings store's name.
#define BASE_MODEL_PROPERTIES(P)                                                                   \
    P(QPointer<QObject>, app, setApp, nullptr)                                                     \
    P(std::shared_ptr<ShareObjectListVO>, shareObjectListVO, setShareObjectListVO, nullptr)          \
    P(QString, red5Method, setRed5Method, QString())                                               \
    P(QString, version, setVersion, QString())                                                     \
    P(QString, currentLang, setCurrentLang, QStringLiteral(""))                                    \
    P(QString, domain, setDomain, QStringLiteral(""))                                              \
    P(bool, wbHidePTB, setWbHidePTB, false)

// The whiteboard pen, text and shape settings that the whiteboard settings store keeps, each
// under its property name.
#define BASE_MODEL_WB_SETTINGS(P)                                                                  \
    P(double, wbArrowShapeLineThickness, setWbArrowShapeLineThickness, 0)                          \
    P(double, wbMarkerShapeLineThickness, setWbMarkerShapeLineThickness, 0)                        \
    P(double, wbPointerShapeLineThickness, setWbPointerShapeLineThickness, 0)                      \
    P(double, wbHighlightShapeLineThickness, setWbHighlightShapeLineThickness, 0)                  \
    P(double, wbSimpleShapeLineThickness, setWbSimpleShapeLineThickness, 0)                        \
    P(double, wbArrowShapeAlpha, setWbArrowShapeAlpha, 0)                                          \
    P(double, wbMarkerShapeAlpha, setWbMarkerShapeAlpha, 0)                                        \
    P(double, wbPointerShapeAlpha, setWbPointerShapeAlpha, 0)                                      \
    P(double, wbHighlightShapeAlpha, setWbHighlightShapeAlpha, 0)                                  \
    P(double, wbSimpleShapeAlpha, setWbSimpleShapeAlpha, 0)                                        \
    P(double, wbArrowShapeLineColor, setWbArrowShapeLineColor, 0)                                  \
    P(double, wbMarkerShapeLineColor, setWbMarkerShapeLineColor, 0xFF0000)                         \
    P(double, wbPointerShapeLineColor, setWbPointerShapeLineColor, 0)                              \
    P(double, wbHighlightShapeLineColor, setWbHighlightShapeLineColor, 0)                          \
    P(double, wbSimpleShapeLineColor, setWbSimpleShapeLineColor, 0)                                \
    P(double, wbHighlightShapePrimaryColor, setWbHighlightShapePrimaryColor, 0xFFFF00)             \
    P(double, wbSimpleShapePrimaryColor, setWbSimpleShapePrimaryColor, 0xEAEAEA)                   \
    P(bool, wbTextBold, setWbTextBold, false)                                                      \
    P(bool, wbTextItalic, setWbTextItalic, false)                                                  \
    P(bool, wbTextUnderline, setWbTextUnderline, false)                                            \
    P(bool, wbTextBullet, setWbTextBullet, false)                                                  \
    P(QString, wbTextAlign, setWbTextAlign, QStringLiteral("left"))                                \
    P(double, wbTextFontSize, setWbTextFontSize, 16)                                               \
    P(double, wbTextColor, setWbTextColor, 0)                                                      \
    P(double, wbLineSize, setWbLineSize, 0)                                                        \
    P(double, wbLineAlpha, setWbLineAlpha, 0)                                                      \
    P(double, wbFillAlpha, setWbFillAlpha, 0)                                                      \
    P(double, wbLineColor, setWbLineColor, 0)                                                      \
    P(double, wbFillColor, setWbFillColor, 0xEAEAEA)                                               \
    P(double, wbFontColor, setWbFontColor, 0)                                                      \
    P(bool, wbRoundRectangleFlag, setWbRoundRectangleFlag, false)

// The rows follow each other without separators, so the P passed in must end its own statements. A
// type with a comma outside parentheses, such as QMap<QString, int>, would split into two
// arguments. Whiteboard rows have further limits: their types need fromStored, fromGiven and
// toStored overloads, present for double, bool and QString, and their names are the keys in the
// store, so a renamed row no longer finds its saved value. `domain` belongs in the first list
// because it forms part of the store's name.
#define BASE_MODEL_ALL_PROPERTIES(P) BASE_MODEL_PROPERTIES(P) BASE_MODEL_WB_SETTINGS(P)
