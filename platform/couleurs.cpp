#include "platform/couleurs.h"

#include <QGuiApplication>
#include <QPalette>

namespace qv {

namespace {

struct CouleurSysteme
{
    QPalette::ColorGroup groupe;
    QPalette::ColorRole role;
    QRgb classique; // the classic Windows value, when no palette is at hand
};

// Indexed by the low byte of a system colour, as the Windows edition numbers them.
constexpr CouleurSysteme kCouleursSysteme[] = {
    {QPalette::Active, QPalette::Button, qRgb(0xC8, 0xC8, 0xC8)},           // 0 scroll bar
    {QPalette::Active, QPalette::Window, qRgb(0x00, 0x00, 0x00)},           // 1 desktop
    {QPalette::Active, QPalette::Highlight, qRgb(0x00, 0x54, 0xE3)},        // 2 active caption
    {QPalette::Inactive, QPalette::Button, qRgb(0x7A, 0x96, 0xDF)},         // 3 inactive caption
    {QPalette::Active, QPalette::Window, qRgb(0xFF, 0xFF, 0xFF)},           // 4 menu
    {QPalette::Active, QPalette::Base, qRgb(0xFF, 0xFF, 0xFF)},             // 5 window
    {QPalette::Active, QPalette::Shadow, qRgb(0x00, 0x00, 0x00)},           // 6 window frame
    {QPalette::Active, QPalette::WindowText, qRgb(0x00, 0x00, 0x00)},       // 7 menu text
    {QPalette::Active, QPalette::Text, qRgb(0x00, 0x00, 0x00)},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText, qRgb(0xFF, 0xFF, 0xFF)},  // 9 caption text
    {QPalette::Active, QPalette::Button, qRgb(0xD4, 0xD0, 0xC8)},           // 10 active border
    {QPalette::Inactive, QPalette::Button, qRgb(0xD4, 0xD0, 0xC8)},         // 11 inactive border
    {QPalette::Active, QPalette::Dark, qRgb(0x80, 0x80, 0x80)},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight, qRgb(0x31, 0x6A, 0xC5)},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText, qRgb(0xFF, 0xFF, 0xFF)},  // 14 highlight text
    {QPalette::Active, QPalette::Button, qRgb(0xEC, 0xE9, 0xD8)},           // 15 button face
    {QPalette::Active, QPalette::Mid, qRgb(0xAC, 0xA8, 0x99)},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text, qRgb(0xAC, 0xA8, 0x99)},           // 17 grey text
    {QPalette::Active, QPalette::ButtonText, qRgb(0x00, 0x00, 0x00)},       // 18 button text
    {QPalette::Inactive, QPalette::WindowText, qRgb(0xD8, 0xE4, 0xF8)},     // 19 inactive caption text
    {QPalette::Active, QPalette::Light, qRgb(0xFF, 0xFF, 0xFF)},            // 20 button highlight
    {QPalette::Active, QPalette::Shadow, qRgb(0x71, 0x6F, 0x64)},           // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight, qRgb(0xF1, 0xEF, 0xE2)},         // 22 3D light
    {QPalette::Active, QPalette::ToolTipText, qRgb(0x00, 0x00, 0x00)},      // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase, qRgb(0xFF, 0xFF, 0xE1)},      // 24 tooltip background
    {QPalette::Active, QPalette::Button, qRgb(0xB5, 0xB5, 0xB5)},           // 25 (unused)
    {QPalette::Active, QPalette::Link, qRgb(0x00, 0x00, 0x80)},             // 26 hot light
    {QPalette::Active, QPalette::Highlight, qRgb(0x3D, 0x95, 0xFF)},        // 27 gradient active caption
    {QPalette::Inactive, QPalette::Button, qRgb(0x9D, 0xB9, 0xEB)},         // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight, qRgb(0x31, 0x6A, 0xC5)},        // 29 menu highlight
    {QPalette::Active, QPalette::Window, qRgb(0xEC, 0xE9, 0xD8)},           // 30 menu bar
};

QRgb RgbSysteme(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kCouleursSysteme)))
        return qRgb(0, 0, 0);
    const CouleurSysteme& c = kCouleursSysteme[index];
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return c.classique;
    return QGuiApplication::palette().color(c.groupe, c.role).rgb();
}

} // namespace

QColor VersQColor(TColor couleur)
{
    const uint32_t v = static_cast<uint32_t>(couleur);
    if (EstCouleurSysteme(couleur))
        return QColor(RgbSysteme(static_cast<int>(v & 0xFF)));
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

TColor CouleurVersRVB(TColor couleur)
{
    return EstCouleurSysteme(couleur) ? DepuisQColor(VersQColor(couleur))
                                      : static_cast<TColor>(static_cast<uint32_t>(couleur) & 0x00FFFFFFu);
}

TColor DepuisQColor(const QColor& couleur)
{
    return CouleurRVB(couleur.red(), couleur.green(), couleur.blue());
}

} // namespace qv
