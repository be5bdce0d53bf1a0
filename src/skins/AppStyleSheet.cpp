#include "skins/AppStyleSheet.h"

#include "skins/AppSkinStyle.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QHash>

#include <algorithm>

namespace {

using V = QList<QPair<QString, QString>>;

// The window frames of the pop-ups use 0x078BCC, most other borders the accent 0x088CCD.
const QList<StyleRule> kRules = {
    {1, ".bgGradient", V{{"borderSkin", "QVBackgroundGradientSkin"}, {"borderStyle", "none"}}},
    {2, ".bgRepeat", V{{"borderSkin", "QVBackgroundRepeatSkin"}}},
    {3, ".bgPosition", V{{"borderSkin", "QVBackgroundPositionSkin"}}},
    {4, ".bgDrawBorder", V{{"borderSkin", "QVDrawBorderSkin"}}},
    {5, ".bgBackground", V{{"borderSkin", "QVBackgroundSkin"}}},
    {6, ".comboBoxDropDowns", V{{"fontWeight", "normal"}, {"borderColor", "0x088CCD"}, {"borderThickness", "1"}, {"dropShadowEnabled", "false"}}},
    {7, ".selectedTab", V{{"fontSize", "14"}, {"fontWeight", "normal"}, {"color", "0x000000"}, {"fillColors", "0xFFFFFF,0xD0D3D8"}, {"fillAlphas", "0.5,1"}, {"highlightAlphas", "0.48,0.16"}}},
    {8, ".myButtonBar", V{{"fontSize", "14"}, {"fontWeight", "normal"}, {"horizontalGap", "-1"}, {"buttonStyleName", "mybuttonBarButtonStyle"}}},
    {9, ".mybuttonBarButtonStyle", V{{"cornerRadius", "8"}, {"fillColors", "0xFFFFFF,0xFFFFFF,0xFFFFFF,0xFFFFFF"}, {"fillAlphas", "1,1,1,1"}, {"highlightAlphas", "0.5,0"}}},
    {10, ".mybuttonBarSelectColor", V{{"cornerRadius", "8"}, {"fillColors", "0x088CCD,0x088CCD,0x088CCD,0x088CCD"}, {"fillAlphas", "1,1,1,1"}, {"highlightAlphas", "0.5,0"}}},
    {11, ".bg", V{{"backgroundColor", "0xC4EAFF"}}},
    {12, ".borderColor", V{{"borderColor", "0x088CCD"}}},
    {13, ".cssPageBtn", V{{"color", "0x7CC7FB"}, {"textRollOverColor", "0x7CC7FB"}, {"textSelectedColor", "0x7CC7FB"}}},
    {14, ".cssPageBtnSelected", V{{"color", "0xBC69D3"}, {"textSelectedColor", "0xBC69D3"}}},
    {15, ".toolbarText", V{{"fontSize", "12"}}},
    {16, ".coteBox", V{{"fillColors", "0xF0F9FE,0x8ED9FF"}}},
    {17, ".tipBox", V{{"fillColors", "0xA6E9FA,0xFFFFFF"}}},
    {18, ".sfBox", V{{"fillColors", "0xE0F8FC,0x94D7FD"}}},
    {19, ".vBox", V{{"borderStyle", "solid"}, {"borderThickness", "1"}, {"fillColors", "0xF0F9FF,0x8ED8FF"}}},
    {20, ".lw", V{{"fontSize", "18"}}},
    {21, ".bcBox", V{{"backgroundColor", "0x088CCD"}, {"backgroundAlpha", "1"}}},
    {22, ".wbcBox", V{{"backgroundColor", "0xE9F8FF"}, {"cornerRadius", "4"}, {"verticalGap", "2"}}},
    {23, ".shadingBox", V{{"fillColors", "0xA6E9FA,0xFFFFFF"}}},
    {24, ".borderBox", V{{"borderStyle", "solid"}, {"borderVisible", "true"}, {"borderColor", "0x088CCD"}, {"borderThickness", "1"}}},
    {25, ".grayBorderBox", V{{"borderStyle", "solid"}, {"borderColor", "0xB7BABC"}, {"borderThickness", "1"}}},
    {26, ".topWordColor", V{{"fontSize", "14"}, {"color", "0xFFFFFF"}}},
    {27, ".noteBox", V{{"backgroundColor", "0xC4EAFF"}, {"borderThickness", "0"}, {"cornerRadius", "8"}}},
    {28, ".headTitle", V{{"fontSize", "18"}, {"fontWeight", "bold"}, {"color", "0xFFFFFF"}}},
    {29, ".titleBox", V{{"borderStyle", "solid"}, {"borderThickness", "1"}, {"cornerRadius", "5"}, {"dropShadowEnabled", "true"}, {"fillColors", "0xF0F9FF,0x8ED8FF"}}},
    {30, ".userListTabBar", V{{"fontSize", "12"}, {"textAlign", "left"}, {"backgroundColor", "0xFFFFFF"}, {"cornerRadius", "5"}, {"fillColors", "0xFFFFFF,0xB1D0EA"}, {"themeColor", "0xB1D0EA"}}},
    {31, ".searchBox", V{{"fillColors", "0xE4F9FE,0xA1DCFE"}}},
    {32, ".tipsBox", V{{"backgroundColor", "0xDCF3FF"}, {"borderStyle", "solid"}, {"borderColor", "0x92B0C6"}, {"borderThickness", "4"}, {"cornerRadius", "6"}}},
    {33, ".maxCheckBox", V{{"upIcon", "max_cb_default"}, {"overIcon", "max_cb_default"}, {"downIcon", "max_cb_default"}, {"disabledIcon", "max_cb_default_disabled"}, {"selectedUpIcon", "max_cb_selected"}, {"selectedOverIcon", "max_cb_selected"}, {"selectedDownIcon", "max_cb_selected"}, {"selectedDisabledIcon", "max_cb_selected_disabled"}}},
    {34, ".chatResizeWindow", V{{"backgroundColor", "0xFFFFFF"}, {"backgroundAlpha", "1"}, {"borderStyle", "solid"}, {"borderColor", "0x088CCD"}, {"borderAlpha", "1"}, {"borderThickness", "1"}, {"borderThicknessTop", "0"}, {"borderThicknessBottom", "0"}, {"borderThicknessLeft", "0"}, {"borderThicknessRight", "0"}, {"cornerRadius", "0"}, {"roundedBottomCorners", "false"}, {"dropShadowEnabled", "false"}, {"headerHeight", "0"}}},
    {35, ".resizeBox", V{{"backgroundColor", "0xFFFFFF"}, {"backgroundAlpha", "1"}, {"borderStyle", "solid"}, {"borderColor", "0x078BCC"}, {"borderAlpha", "1"}, {"borderThickness", "1"}, {"cornerRadius", "4"}, {"dropShadowEnabled", "false"}}},
    {36, ".resizeWindow", V{{"backgroundAlpha", "1"}, {"borderStyle", "solid"}, {"borderColor", "0x078BCC"}, {"borderAlpha", "1"}, {"borderThickness", "1"}, {"borderThicknessTop", "0"}, {"borderThicknessBottom", "0"}, {"borderThicknessLeft", "0"}, {"borderThicknessRight", "0"}, {"cornerRadius", "0"}, {"roundedBottomCorners", "false"}, {"dropShadowEnabled", "false"}, {"headerHeight", "0"}}},
    {37, ".bBox", V{{"fontSize", "14"}, {"color", "0x006697"}}},
    {38, ".bgcBox", V{{"backgroundPosition", "center,center"}}},
    {39, ".rightSpacerBox", V{{"backgroundColor", "0x56B5EE"}}},
    {40, ".hsliderDataTip", V{{"fontSize", "12"}, {"color", "0x000000"}, {"backgroundAlpha", "0.5"}}},
    {41, ".menuResizeWindow", V{{"backgroundColor", "0xE9F8FF"}, {"backgroundAlpha", "1"}, {"borderStyle", "solid"}, {"borderColor", "0x088CCD"}, {"borderAlpha", "1"}, {"borderThickness", "1"}, {"borderThicknessTop", "0"}, {"borderThicknessBottom", "0"}, {"borderThicknessLeft", "0"}, {"borderThicknessRight", "0"}, {"cornerRadius", "0"}, {"roundedBottomCorners", "false"}, {"dropShadowEnabled", "true"}, {"headerHeight", "0"}}},
    {42, ".memuHover", V{{"backgroundColor", "0xE6EDF6"}, {"borderStyle", "solid"}, {"borderColor", "0xAECFF7"}, {"borderThickness", "1"}, {"cornerRadius", "2"}, {"fillColors", "0xF2F4F6,0xE6EDF6"}, {"themeColor", "0xFFD8DD"}}},
    {43, ".memuBox", V{{"backgroundColor", "0xFFFFFF"}}},
    {44, ".memuBoxHover", V{{"backgroundColor", "0x088CCD"}}},
    {45, ".memuLabel", V{{"color", "0x000000"}}},
    {46, ".memuLabelHover", V{{"color", "0xFFFFFF"}}},
    {47, ".voBox", V{{"backgroundColor", "0xEEF1F2"}, {"borderStyle", "solid"}, {"borderColor", "0xC4CCD1"}, {"borderThickness", "1"}}},
    {48, ".vsliderWin", V{{"backgroundColor", "0x000000"}, {"backgroundAlpha", "1"}, {"borderStyle", "solid"}, {"borderColor", "0x000000"}, {"borderThickness", "1"}, {"borderThicknessTop", "0"}, {"borderThicknessBottom", "0"}, {"borderThicknessLeft", "0"}, {"borderThicknessRight", "0"}, {"cornerRadius", "2"}, {"dropShadowEnabled", "false"}, {"headerHeight", "0"}}},
    {49, ".volumeBox0", V{{"backgroundImagePosition", "center,bottom"}, {"backgroundImageRepeat", "repeat"}}},
    {50, ".volumeBox1", V{{"backgroundImagePosition", "center,bottom"}, {"backgroundImageRepeat", "repeat"}}},
    {51, ".volumeHSlider", V{{"dataTipStyleName", "volumeDataTip"}}},
    {52, ".volumeDataTip", V{{"fontFamily", "ArialEmbedded"}, {"fontSize", "16"}, {"fontWeight", "bold"}, {"color", "0xFF0000"}, {"backgroundColor", "0xFFFFFF"}}},
    {53, AppStyleSheet::kApplicationRoot, V{{"fontSize", "12"}}},
    {54, "Alert", V{{"fontSize", "12"}, {"fontWeight", "normal"}, {"color", "0x333333"}, {"textRollOverColor", "0x0B333C"}, {"backgroundColor", "0xFFFFFF"}, {"backgroundAlpha", "1"}, {"borderColor", "0xCCFFFF"}, {"borderAlpha", "0.64"}, {"borderThicknessTop", "0"}, {"borderThicknessBottom", "0"}, {"borderThicknessLeft", "0"}, {"borderThicknessRight", "0"}, {"dropShadowEnabled", "true"}, {"shadowDistance", "0"}, {"headerHeight", "28"}, {"headerColors", "0xFFFFFF,0xD0E7F9"}}},
    {55, "QListView", V{{"rollOverColor", "0xBCE6FC"}, {"selectionColor", "0x95D7F9"}, {"useRollOver", "true"}}},
    {56, "QComboBox", V{{"fontWeight", "normal"}, {"color", "0x000000"}, {"textRollOverColor", "0x000000"}, {"textSelectedColor", "0x000000"}, {"backgroundColor", "0xFFFFFF"}, {"backgroundAlpha", "1"}, {"borderColor", "0x088CCD"}, {"cornerRadius", "0"}, {"alternatingItemColors", "0xFFFFFF,0xFFFFFF"}, {"height", "21"}, {"dropDownStyleName", "comboBoxDropDowns"}}},
    {57, "QAbstractSpinBox", V{{"borderStyle", "solid"}, {"borderColor", "0x088CCD"}, {"borderThickness", "1"}, {"cornerRadius", "0"}, {"fillColors", "0xFFFFFF,0xFFFFFF,0xFFFFFF,0xFFFFFF"}, {"fillAlphas", "1,1,1,1"}, {"highlightAlphas", "0,0"}, {"themeColor", "0x088CCD"}, {"iconColor", "0x000000"}, {"useRollOver", "false"}}},
    {58, "QCheckBox", V{{"upIcon", "max_cb_default"}, {"overIcon", "max_cb_default"}, {"downIcon", "max_cb_default"}, {"disabledIcon", "max_cb_default_disabled"}, {"selectedUpIcon", "max_cb_selected"}, {"selectedOverIcon", "max_cb_selected"}, {"selectedDownIcon", "max_cb_selected"}, {"selectedDisabledIcon", "max_cb_selected_disabled"}}},
    {59, "Tree", V{{"disclosureOpenIcon", "ico_tree_open"}, {"disclosureClosedIcon", "ico_tree_close"}}},
    {60, "QLineEdit", V{{"borderStyle", "solid"}, {"borderColor", "0x088CCD"}}},
    {61, "QTextEdit", V{{"borderStyle", "solid"}, {"borderColor", "0x088CCD"}, {"themeColor", "0x088CCD"}}},
    {62, "QPushButton", V{{"fontSize", "12"}, {"color", "0x000000"}, {"cornerRadius", "1"}}},
    {63, "LinkButton", V{{"fontWeight", "normal"}, {"color", "0x000000"}, {"textRollOverColor", "0x000000"}, {"textSelectedColor", "0x000000"}}},
    {64, "QLabel", V{{"fontSize", "14"}}},
    {65, "TruncatingLabel", V{{"fontSize", "14"}}},
    {66, "ToolTip", V{{"fontSize", "12"}, {"fontWeight", "normal"}, {"color", "0x000000"}, {"backgroundColor", "0xA6E9FA"}, {"backgroundAlpha", "1"}}},
    {67, "TabNavigator", V{{"fontSize", "14"}, {"fontWeight", "normal"}, {"borderStyle", "none"}, {"cornerRadius", "0"}, {"tabWidth", "100"}, {"tabHeight", "26"}, {"horizontalGap", "2"}, {"selectedTabTextStyleName", "selectedTab"}}},
    {68, "Tab", V{{"fontSize", "14"}, {"fontWeight", "normal"}, {"textRollOverColor", "0x000000"}, {"backgroundColor", "0x139ADC"}, {"borderStyle", "solid"}, {"borderColor", "0x088CCD"}, {"cornerRadius", "5"}, {"fillColors", "0xFFFFFF,0xD0D3D8"}, {"fillAlphas", "0.5,1"}, {"highlightAlphas", "0.48,0.16"}, {"themeColor", "0x088CCD"}}},
    {69, "QScrollBar:vertical", V{{"skinClass", "QVVScrollBarSkin"}, {"fixedThumbSize", "true"}}},
    {70, "QScrollBar:horizontal", V{{"skinClass", "QVHScrollBarSkin"}, {"fixedThumbSize", "true"}}},
    {71, "QFrame", V{{"backgroundAlpha", "0"}, {"borderVisible", "false"}}},
    // The white box with the accent border of the drop-down lists and the password field.
    {72, ".whiteBorderBox", V{{"backgroundColor", "0xFFFFFF"}, {"borderStyle", "solid"}, {"borderColor", "0x088CCD"}, {"borderThickness", "1"}}},
    // Captions on the light panels, and white captions over the coloured buttons.
    {73, ".plainText", V{{"fontSize", "14"}, {"color", "0x000000"}, {"backgroundAlpha", "0"}}},
    {74, ".whiteText", V{{"color", "0xFFFFFF"}, {"backgroundAlpha", "0"}}},
    // The shared-file window's section captions and file names.
    {75, ".sectionLabel", V{{"color", "0x006898"}, {"backgroundAlpha", "0"}}},
    {76, ".shareFileName", V{{"fontWeight", "bold"}, {"backgroundAlpha", "0"}}},
    // The large-screen twin of .lw: the entry form's captions and fields on a tall screen.
    {77, ".bw", V{{"fontSize", "25"}}},
    // Plain fills: the white list and chat areas, and a see-through box over a picture.
    {78, ".whiteBox", V{{"backgroundColor", "0xFFFFFF"}}},
    {79, ".clearBox", V{{"backgroundAlpha", "0"}}},
    // The names in the participant rows.
    {80, ".listName", V{{"fontSize", "13"}, {"color", "0x000000"}}},
    // The room name over the entry form.
    {81, ".roomNameText", V{{"fontWeight", "bold"}, {"color", "0x000000"}}},
    // "Loading" lines under the turning picture.
    {82, ".loadingText", V{{"color", "0x08579A"}}},
    // Names over a played picture: white letters with a dark blue outline.
    {83, ".videoName", V{{"color", "0xFFFFFF"}, {"glowColor", "0x016597"}}},
    // A cell's place number: the circled digits come from a font that has them.
    {84, ".cellNumber", V{{"fontFamily", "DejaVu Sans"}}},
    // The polling line of a video cell: small white letters with a yellow glow.
    {85, ".pollingText", V{{"fontSize", "11"}, {"color", "0xFFFFFF"}, {"shadowColor", "0xFFF000"}}},
    // The zoomed video: its name, and its frame.
    {86, ".zoomName", V{{"fontSize", "18"}, {"color", "0xFFFFFF"}}},
    {87, ".zoomBox", V{{"backgroundColor", "0xFFFFFF"}, {"borderStyle", "inset"}, {"borderColor", "0x7CC7FB"}, {"borderThickness", "1"}}},
    // Engraved captions: a light line under the letters, on the chat's title bar and the room's
    // navigation bar.
    {88, ".captionShadow", V{{"shadowColor", "0x92DEFE"}, {"shadowAlpha", "0.75"}}},
    {89, ".whiteShadow", V{{"shadowColor", "0xFFFFFF"}, {"shadowAlpha", "0.75"}}},
    // The rows of the application menu, and the share-screen zoom value.
    {90, ".menuText", V{{"fontSize", "13"}}},
    {91, ".arialText", V{{"fontFamily", "Arial"}}},
    // The picture frame of the entry form's header, and a field that lies inside a frame of its own.
    {92, ".headFrame", V{{"borderStyle", "solid"}, {"borderColor", "0x088CCD"}, {"borderThickness", "2"}, {"cornerRadius", "2"}}},
    {93, ".noBorder", V{{"borderStyle", "none"}}},
    // Texts that act as links.
    {94, ".deleteLink", V{{"color", "0xFF0000"}, {"textDecoration", "underline"}}},
    {95, ".addLink", V{{"fontWeight", "bold"}, {"color", "0x007BDB"}, {"textDecoration", "underline"}}},
    {96, ".playLink", V{{"color", "0x088CCD"}, {"textDecoration", "underline"}}},
    // The frame of the tool windows (votes, roll call, polling, listening...), white or pale.
    {97, ".toolWindow", V{{"backgroundColor", "0xFFFFFF"}, {"borderStyle", "solid"}, {"borderColor", "0x088CCD"}, {"borderThickness", "1"}, {"cornerRadius", "4"}}},
    {98, ".toolWindowPale", V{{"backgroundColor", "0xE9F8FF"}}},
    // The pale rows of the vote and polling lists.
    {99, ".paleRow", V{{"backgroundColor", "0xE9F8FF"}}},
    // A warning line, and the vote windows' subject line.
    {100, ".warningText", V{{"color", "0xCC0001"}}},
    {101, ".voteTitle", V{{"color", "0x265C96"}}},
    // The dissolve window's message field.
    {102, ".messageField", V{{"fontFamily", "Arial"}, {"fontSize", "14"}, {"backgroundColor", "0xFFFFFF"}, {"borderStyle", "solid"}, {"borderColor", "0x088CCD"}, {"borderThickness", "1"}}},
    // White button captions in a strong blue glow, and the roll call's large sign-in line.
    {103, ".buttonGlow", V{{"glowColor", "0x007BB7"}}},
    {104, ".signText", V{{"fontSize", "28"}, {"fontWeight", "bold"}}},
    // The whiteboard's pale tool strips, and the light-blue glow of the tool caption.
    {105, ".toolStrip", V{{"backgroundColor", "0xE6F9FF"}}},
    {106, ".toolGlow", V{{"shadowColor", "0x98D5F1"}}},
    // The start-up tips, and the text of the application's tool tip.
    {107, ".tipsText", V{{"fontSize", "14"}, {"color", "0x4F4F4F"}}},
    {108, ".toolTipText", V{{"color", "0x016597"}, {"backgroundAlpha", "0"}, {"borderStyle", "none"}}},
    // The player: the frame of its window, and the black of its picture and control rows.
    {109, ".playerFrame", V{{"borderStyle", "solid"}, {"borderColor", "0xB1D0EA"}, {"borderThickness", "1"}}},
    {110, ".blackBox", V{{"backgroundColor", "0x000000"}}},
    // The room name in the top bar: an unframed field on the bar's picture, lit while edited.
    {111, ".roomNameField", V{{"backgroundAlpha", "0"}, {"borderStyle", "none"}}},
    // Small captions beside a name (the pickers' rights and cell count), and the test page's
    // large field.
    {112, ".smallText", V{{"fontSize", "12"}}},
    {113, ".bigField", V{{"fontSize", "20"}}},
    // The frames that the message box and the common button draw themselves.
    {114, ".alertFrame", V{{"frameColor", "0x088CCD"}, {"fillColor", "0xFFFFFF"}}},
    {115, ".buttonFrame", V{{"frameColor", "0x088CCD"}, {"fillColor", "0xE9F8FF"}}},
    // The common button's caption keeps its plain weight inside a bold container.
    {116, ".buttonCaption", V{{"fontWeight", "normal"}}},
    // A vote option's share beside its count.
    {117, ".voteShare", V{{"accentColor", "0x3C7F32"}}},
    // The room's notice of a lost connection: dark amber letters on a pale amber strip.
    {118, ".connectionNotice", V{{"fontSize", "14"}, {"color", "0x7A4B00"}, {"backgroundColor", "0xFFF3CD"}, {"borderStyle", "solid"}, {"borderColor", "0xE0A800"}, {"borderThickness", "1"}, {"cornerRadius", "4"}}},
    // A played picture frozen by a lost connection: a dark veil with white letters over it.
    {119, ".frozenPicture", V{{"fontSize", "12"}, {"color", "0xFFFFFF"}, {"backgroundColor", "0x000000"}, {"backgroundAlpha", "0.55"}}},
};

bool g_registered = false;

QString css(const QString &flashColour, const QString &alpha = QString())
{
    QColor c(QRgb(flashColour.mid(2).toUInt(nullptr, 16)));
    if (alpha.isEmpty() || alpha == QLatin1String("1"))
        return c.name();
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

// Declarations of one rule in Qt's style-sheet language. Values that Qt widgets have no use for
// (skins by name, the icon pictures that no widget shows, gaps that layouts own) are left out.
QStringList declarations(const StyleRule &rule, bool withGradient)
{
    QStringList out;
    const auto get = [&](const char *p) { return rule.value(QLatin1String(p)); };
    if (rule.has("fontSize"))
        out << QStringLiteral("font-size: %1px").arg(get("fontSize"));
    if (rule.has("fontWeight"))
        out << QStringLiteral("font-weight: %1").arg(get("fontWeight"));
    if (rule.has("fontFamily"))
        out << QStringLiteral("font-family: \"%1\", sans-serif").arg(get("fontFamily"));
    if (rule.has("color"))
        out << QStringLiteral("color: %1").arg(css(get("color")));
    if (rule.has("textDecoration"))
        out << QStringLiteral("text-decoration: %1").arg(get("textDecoration"));
    if (rule.has("backgroundColor"))
        out << QStringLiteral("background-color: %1").arg(css(get("backgroundColor"), get("backgroundAlpha")));
    else if (get("backgroundAlpha") == QLatin1String("0"))
        out << QStringLiteral("background: transparent");
    else if (rule.has("backgroundAlpha"))
        // An alpha without a colour applies to the kind's own colour. Of such rules only the pop-up
        // windows' is named by a view; the window kind is white, so nothing beneath shows through.
        out << QStringLiteral("background-color: %1").arg(css(QStringLiteral("0xFFFFFF"), get("backgroundAlpha")));
    if (rule.has("selectionColor"))
        out << QStringLiteral("selection-background-color: %1").arg(css(get("selectionColor")));
    if (withGradient && rule.has("fillColors")) {
        const QStringList colours = get("fillColors").split(QLatin1Char(','));
        out << QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
                   .arg(css(colours.first()), css(colours.last()));
    }
    const QString borderStyle = get("borderStyle");
    if (borderStyle == QLatin1String("none") || get("borderVisible") == QLatin1String("false")) {
        out << QStringLiteral("border: none");
    } else if (borderStyle == QLatin1String("solid") || borderStyle == QLatin1String("inset")) {
        const QString thickness = rule.has("borderThickness") ? get("borderThickness") : QStringLiteral("1");
        const QString colour = rule.has("borderColor") ? css(get("borderColor")) : QStringLiteral("#088ccd");
        out << QStringLiteral("border: %1px %2 %3").arg(thickness, borderStyle, colour);
    } else if (rule.has("borderColor")) {
        out << QStringLiteral("border-color: %1").arg(css(get("borderColor")));
    }
    if (rule.has("cornerRadius"))
        out << QStringLiteral("border-radius: %1px").arg(get("cornerRadius"));
    if (rule.has("height"))
        out << QStringLiteral("min-height: %1px").arg(get("height"));
    // Colours that widgets draw themselves (letter outlines, shadows under the letters) reach
    // them as properties.
    if (rule.has("glowColor"))
        out << QStringLiteral("qproperty-glowColor: %1").arg(css(get("glowColor")));
    if (rule.has("shadowColor"))
        out << QStringLiteral("qproperty-shadowColor: %1").arg(css(get("shadowColor"), get("shadowAlpha")));
    for (const char *drawn : {"frameColor", "fillColor", "accentColor"})
        if (rule.has(drawn))
            out << QStringLiteral("qproperty-%1: %2").arg(QLatin1String(drawn), css(get(drawn)));
    return out;
}

QString qtSelector(const StyleRule &rule)
{
    if (rule.isClassRule())
        return QStringLiteral("*[styleClass~=\"%1\"]").arg(rule.className());
    // The bordered container is a plain QFrame, not the many widgets that derive from QFrame
    // (labels, text areas, lists), so its rule matches that exact class only.
    if (rule.selector == QLatin1String("QFrame"))
        return QStringLiteral(".QFrame");
    return rule.selector;   // a Qt class name, or a bare name that matches nothing
}

} // namespace

const QList<StyleRule> &AppStyleSheet::rules()
{
    return kRules;
}

const StyleRule *AppStyleSheet::rule(const QString &selector)
{
    for (const StyleRule &r : kRules)
        if (r.selector == selector)
            return &r;
    return nullptr;
}

QString AppStyleSheet::resolve(const QString &styleName, const QStringList &kinds, const QString &property)
{
    const QStringList names = styleName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const StyleRule *best = nullptr;
    for (const QString &name : names) {
        const StyleRule *r = rule(QLatin1Char('.') + name);
        if (r && r->has(property) && (!best || r->number > best->number))
            best = r;
    }
    if (best)
        return best->value(property);
    for (const QString &kind : kinds) {
        const StyleRule *r = rule(kind);
        if (r && r->has(property))
            return r->value(property);
    }
    return {};
}

QString AppStyleSheet::qtStyleSheet()
{
    // The font list first: the application's own font, then one with CJK glyphs for the
    // Chinese texts (the setup script installs it), then whatever the system offers.
    QString sheet = QStringLiteral("%1 { font-family: %2; }\n").arg(QString::fromLatin1(kApplicationRoot), fontFamilies());
    // Class rules rank above type rules. Qt weighs a class selector and the type selector of the
    // bordered container alike and lets the later one win, so every type rule is written
    // before every class rule.
    for (const bool classRules : {false, true}) {
        for (const StyleRule &r : kRules) {
            if (r.isClassRule() != classRules)
                continue;
            const QStringList decls = declarations(r, false);
            if (!decls.isEmpty())
                sheet += qtSelector(r) + QStringLiteral(" { ") + decls.join(QStringLiteral("; ")) + QStringLiteral("; }\n");
        }
    }
    // The gradient skin draws the fill colours of the class that comes with "bgGradient"; in Qt
    // that is one rule per pair, after the single rules so that it wins.
    for (const StyleRule &r : kRules) {
        if (!r.isClassRule() || !r.has(QStringLiteral("fillColors")))
            continue;
        QStringList decls;
        const QStringList colours = r.value(QStringLiteral("fillColors")).split(QLatin1Char(','));
        decls << QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
                     .arg(css(colours.first()), css(colours.last()));
        if (r.has(QStringLiteral("cornerRadius")))
            decls << QStringLiteral("border-radius: %1px").arg(r.value(QStringLiteral("cornerRadius")));
        sheet += QStringLiteral("*[styleClass~=\"bgGradient\"][styleClass~=\"%1\"] { %2; }\n")
                     .arg(r.className(), decls.join(QStringLiteral("; ")));
    }
    // The application's tooltip is a window of its own, outside the application root: it takes
    // the root's fonts by name.
    sheet += QStringLiteral("UIToolTip { font-family: %1; }\n").arg(fontFamilies());
    // "bgGradient coteBox borderBox": the border class, registered later, keeps its border.
    sheet += QStringLiteral("*[styleClass~=\"bgGradient\"][styleClass~=\"borderBox\"] { border: 1px solid #088ccd; }\n");
    // The room name field lights up while it is edited (a state the rule table has no word for).
    sheet += QStringLiteral("*[styleClass~=\"roomNameField\"]:focus { background: rgba(255, 255, 255, 40); }\n");
    // The column header of the file dialogs. The bordered containers' see-through background
    // reaches the views inside them as their button colour, which a header section draws as
    // a black bar; the header wears the pale fill of the program's buttons and the accent line.
    sheet += QStringLiteral("QHeaderView::section { background-color: %1; color: %2; border: none; "
                            "border-right: 1px solid %3; border-bottom: 1px solid %4; padding: 2px 4px; }\n")
                 .arg(css(QStringLiteral("0xE9F8FF")), css(QStringLiteral("0x000000")), css(QStringLiteral("0xC4CCD1")),
                      css(QStringLiteral("0x088CCD")));
    // The file dialogs' push buttons ("Open", "Cancel"): the generic button rule gives them a
    // corner radius, with which Qt's style sheet drops the native frame, so they would read as
    // bare words; they wear the pale fill and the accent line of the header instead.
    sheet += QStringLiteral("QFileDialog QPushButton { background-color: %1; border: 1px solid %2; border-radius: 2px; "
                            "padding: 3px 12px; min-width: 56px; }\n"
                            "QFileDialog QPushButton:hover { background-color: %3; }\n"
                            "QFileDialog QPushButton:disabled { color: %4; border-color: %5; }\n")
                 .arg(css(QStringLiteral("0xE9F8FF")), css(QStringLiteral("0x088CCD")), css(QStringLiteral("0xC4EAFF")),
                      disabledInk().name(), css(QStringLiteral("0xC4CCD1")));
    // A disabled entry looks disabled as a whole: its caption greys with its icon (the
    // application's style greys pictures to this ink), whatever colour its class gives it.
    sheet += QStringLiteral("QLabel:disabled { color: %1; }\n").arg(disabledInk().name());
    // The microphone level meter of every player: a pale holder at half opacity, a green bar.
    sheet += QStringLiteral("*[styleClass~=\"levelMeter\"] { background-color: %1; }\n")
                 .arg(css(QStringLiteral("0xD5E9F9"), QStringLiteral("0.5")));
    sheet += QStringLiteral("*[styleClass~=\"levelMeterBar\"] { background-color: %1; }\n")
                 .arg(css(QStringLiteral("0x2FC906")));
    return sheet;
}

QColor AppStyleSheet::disabledInk()
{
    return QColor(0x9A, 0x9A, 0x9A);
}

QString AppStyleSheet::fontFamilies()
{
    QStringList quoted;
    for (const char *family : kFontFamilies)
        quoted << QStringLiteral("\"%1\"").arg(QString::fromLatin1(family));
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(", sans-serif");
}

bool AppStyleSheet::isInstalledFamily(const QString &family)
{
    static const QStringList installed = QFontDatabase::families();
    return installed.contains(family);
}

bool AppStyleSheet::registerOnce(QApplication &app)
{
    if (g_registered)
        return false;
    g_registered = true;
    // Fonts and colours pass from containers to their children, as the sheet's inherited
    // properties do.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true);
    // What the sheet cannot say (scroll-bar, check-box and background skins) the style draws.
    QApplication::setStyle(AppSkinStyle::instance());
    // The font list is also the application's own font: the sheet's propagation misses a view
    // polished before it had its place in the window (the root views are built on their own and
    // then put in), which kept the system's font, wider than the skin's, for good.
    QFont font = QApplication::font();
    QStringList families;
    for (const char *family : kFontFamilies)
        families << QString::fromLatin1(family);
    font.setFamilies(families);
    QApplication::setFont(font);
    app.setStyleSheet(qtStyleSheet());
    return true;
}

bool AppStyleSheet::isRegistered()
{
    return g_registered;
}
