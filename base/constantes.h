#pragma once
// The program's fixed tables: captions of printed lists, civility and regime
// texts, grade-table header labels, report-card texts and zone names, level
// letters and thresholds, default colours and help-video pages.
#include "platform/couleurs.h"

#include <QString>

#include <array>
#include <cstdint>

namespace qv {

// By the civility code of teachers and guardians; code 4 prints nothing.
extern const std::array<QString, 5> Civilites;
// By the boarding-regime code of a student.
extern const std::array<QString, 8> LibellesRegimes;
// In the order of Options.ColonnesListe.
extern const std::array<QString, 32> TitresColonnesListe;
extern const std::array<QString, 6> TitresColonnesBilan;
// By table kind (0 teacher table, 1 class synthesis, 2 recap, 3 exam
// synthesis), the labels of the title, second and coefficient rows.
extern const std::array<std::array<QString, 3>, 4> TitresEnteteTableau;
// Best first; a single letter is followed by a blank.
extern const std::array<QString, 6> LettresNiveaux;
// Lower bounds out of 20 of the levels A, B, C+, C-, D, E.
inline constexpr std::array<uint8_t, 6> SeuilsNiveauxParDefaut = {15, 12, 10, 8, 5, 0};
extern const std::array<QString, 48> TextesBulletin;
extern const std::array<QString, 57> DescriptionsZonesBulletin;

// 0..15 grid colours, 16..55 chart colours (54 the disc, 55 the special
// columns), 56 and 57 the student and the class of the teachers' view chart.
inline constexpr std::array<TColor, 58> CouleursParDefaut = {
    Couleur(0x000000), Couleur(0xF0FFFF), Couleur(0x000000), Couleur(0xF0FFFF),
    Couleur(0x000000), Couleur(0xDDFFDD), Couleur(0x000000), Couleur(0xDDFFDD),
    Couleur(0x000000), Couleur(0xFFFFFF), Couleur(0x000000), Couleur(0xDDFFDD),
    Couleur(0x000000), Couleur(0xDDFFDD), Couleur(0x000000), Couleur(0xDDFFDD),
    Couleur(0xFFC58A), Couleur(0xBCFF79), Couleur(0xFFC58A), Couleur(0xBCFF79),
    Couleur(0xFFCEFF), Couleur(0xFFC58A), Couleur(0xBCFF79), Couleur(0xFFCEFF),
    Couleur(0xFFC58A), Couleur(0xBCFF79), Couleur(0xFFA6D7), Couleur(0xFF8282),
    Couleur(0xFFFF82), Couleur(0x88FF88), Couleur(0x8AFFFF), Couleur(0x8080FF),
    Couleur(0x808080), Couleur(0xC28CFF), Couleur(0xFFA6D7), Couleur(0xFF8282),
    Couleur(0xFFFF82), Couleur(0x88FF88), Couleur(0x8AFFC8), Couleur(0x8AFFFF),
    Couleur(0x80B3FF), Couleur(0x8080FF), Couleur(0xFFC58A), Couleur(0xBCFF79),
    Couleur(0x808080), Couleur(0xC28CFF), Couleur(0xFFA6D7), Couleur(0xFF8282),
    Couleur(0xFFFF82), Couleur(0x88FF88), Couleur(0x8AFFC8), Couleur(0x8AFFFF),
    Couleur(0x80B3FF), Couleur(0x8080FF), Couleur(0xFF000018), Couleur(0xFFF5EC),
    Couleur(0xFFC58A), Couleur(0xBCFF79),
};

// The help-video pages ("vdbajel.htm") and the same names without extension.
extern const std::array<QString, 17> PagesVideos;
extern const std::array<QString, 17> NomsVideos;

} // namespace qv
