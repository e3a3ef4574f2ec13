/*
 * Defines the text tables that constantes.h declares, so that each exists once in the program.
 * They are arrays read by position: the index is a code, a column or a zone, and only the order of
 * the entries ties a text to its meaning, so inserting or swapping one shifts what later indexes
 * give. They are initialized in the order written here, and the last is computed from the one
 * before it. The header has to be included first: its extern declarations give these names
 * external linkage, which a const at namespace scope would otherwise lack.
 */
#include "base/constantes.h"

namespace qv {

// An entry left out of a std::array initializer gives no error: the missing places are filled with
// null strings, while one too many does not compile. The written QString() keeps code 4 a valid
// index with an empty text. The sizes are repeated in the header and must change together.
const std::array<QString, 5> Civilites = {
    QStringLiteral("M."), QStringLiteral("Mme"), QStringLiteral("Mlle"), QStringLiteral("M. et Mme"), QString(),
};

// Valid codes run from 0 to 7: 2 gives "DP" and 6 "DPHorsEtab.". operator[] checks no bounds, so a
// code has to be in range before it is used here.
const std::array<QString, 8> LibellesRegimes = {
    QStringLiteral("Ext."), QStringLiteral("ExtSurv."), QStringLiteral("DP"),          QStringLiteral("Int."),
    QStringLiteral("IntExt."), QStringLiteral("IntHeb."), QStringLiteral("DPHorsEtab."), QStringLiteral("Autre"),
};

// Indexes 0 to 15 describe the student, 16 to 23 the first guardian and 24 to 31 the second, in
// the same order of fields: the second guardian's caption is 8 places after the first's (17 "Nom
// resp. 1", 25 "Nom resp. 2"). "Civilité", "Code postal", "Ville" and "Téléphone" occur in both
// blocks without a number, so a column can be told by its index but not by its caption.
const std::array<QString, 32> TitresColonnesListe = {
    QStringLiteral("Nom"),
    QStringLiteral("Prénom"),
    QStringLiteral("Date naiss."),
    QStringLiteral("Classe"),
    QStringLiteral("Code élève"),
    QStringLiteral("Opt.1"),
    QStringLiteral("Opt.2"),
    QStringLiteral("Opt.3"),
    QStringLiteral("Opt.4"),
    QStringLiteral("Opt.5"),
    QStringLiteral("Opt.6"),
    QStringLiteral("Sexe"),
    QStringLiteral("Régime"),
    QStringLiteral("Red."),
    QStringLiteral("2nd adr."),
    QStringLiteral("N° INE"),
    QStringLiteral("Civilité"),
    QStringLiteral("Nom resp. 1"),
    QStringLiteral("Prénom resp. 1"),
    QStringLiteral("Adresse 1 resp. 1"),
    QStringLiteral("Adresse 2 resp. 1"),
    QStringLiteral("Code postal"),
    QStringLiteral("Ville"),
    QStringLiteral("Téléphone"),
    QStringLiteral("Civilité"),
    QStringLiteral("Nom resp. 2"),
    QStringLiteral("Prénom resp. 2"),
    QStringLiteral("Adresse 1 resp. 2"),
    QStringLiteral("Adresse 2 resp. 2"),
    QStringLiteral("Code postal"),
    QStringLiteral("Ville"),
    QStringLiteral("Téléphone"),
};

// The class average is at index 2, the lowest and highest marks at 3 and 4.
const std::array<QString, 6> TitresColonnesBilan = {
    QStringLiteral("Matières"),   QStringLiteral("Professeurs"), QStringLiteral("Moy. Classe"),
    QStringLiteral("Notes min."), QStringLiteral("Notes max."),  QStringLiteral("Appréciations"),
};

// The outer pair of braces is for the std::array, the inner one for the plain array inside it. The
// first index is the table kind, the second the row: [2][1] gives "Classe / Regroupement" and
// [3][1] "Matière". Row 2 reads "Coefficient" in each kind.
const std::array<std::array<QString, 3>, 4> TitresEnteteTableau = {{
    {QStringLiteral("Devoir"), QStringLiteral("Date (jj/mm/aaaa)"), QStringLiteral("Coefficient")},
    {QStringLiteral("Matière"), QStringLiteral("Professeur"), QStringLiteral("Coefficient")},
    {QStringLiteral("Nom Tableau"), QStringLiteral("Classe / Regroupement"), QStringLiteral("Coefficient")},
    {QStringLiteral("Code épreuve"), QStringLiteral("Matière"), QStringLiteral("Coefficient")},
}};

// Goes by index with SeuilsNiveauxParDefaut, so both must keep the same order and length. With
// those bounds 13 is below 15 but reaches 12, which is index 1, "B ". The blank gives each text
// two characters.
const std::array<QString, 6> LettresNiveaux = {
    QStringLiteral("A "), QStringLiteral("B "), QStringLiteral("C+"),
    QStringLiteral("C-"), QStringLiteral("D "), QStringLiteral("E "),
};

// Some wordings run over two neighbouring entries, one per line: 0 and 1, 12 and 13, 23 and 24.
// Equal texts such as 16 and 19 are separate entries with their own index, so merging them would
// shift the rest. The blank ending "Bulletin du " and "Relevé du " separates them from what
// follows.
const std::array<QString, 48> TextesBulletin = {
    QStringLiteral("Visa du Chef d'établissement"),
    QStringLiteral("ou de son délégué"),
    QStringLiteral("Observation du conseil de classe :"),
    QStringLiteral("Vie scolaire"),
    QStringLiteral("Admis en classe supérieure"),
    QStringLiteral("Redoublement"),
    QStringLiteral("Réorientation"),
    QStringLiteral("Très favorable"),
    QStringLiteral("Favorable"),
    QStringLiteral("Assez favorable"),
    QStringLiteral("Doit faire ses preuves à l'examen"),
    QStringLiteral("Appréciations générales"),
    QStringLiteral("Progrès et efforts faits dans les"),
    QStringLiteral("matières et dans le comportement"),
    QStringLiteral("Vurorers pour progresser"),
    QStringLiteral("Incidents ou sanctions au cours de la période :"),
    QStringLiteral("Signature des parents"),
    QStringLiteral("Observations des professeurs"),
    QStringLiteral("Visa du professeur principal"),
    QStringLiteral("Signature des parents"),
    QStringLiteral("Comportement au sein de l'établissement :"),
    QStringLiteral("Bulletin du "),
    QStringLiteral("Relevé du "),
    QStringLiteral("Visa du Chef d'établissement"),
    QStringLiteral("ou de son délégué"),
    QStringLiteral("Examen"),
    QStringLiteral("Admis(e)"),
    QStringLiteral("Oral"),
    QStringLiteral("Félicitations"),
    QStringLiteral("Encouragements"),
    QStringLiteral("Doit progresser"),
    QStringLiteral("Manque de travail"),
    QStringLiteral("Avertissement"),
    QStringLiteral("Très bien"),
    QStringLiteral("Bien"),
    QStringLiteral("Assez bien"),
    QStringLiteral("Ajourné(e)"),
    QStringLiteral("Moyennes"),
    QStringLiteral("Elève"),
    QStringLiteral("Classe"),
    QStringLiteral("Attestation routière"),
    QStringLiteral("Avis de synthèse"),
    QStringLiteral("Avis d'examen"),
    QStringLiteral("Avis d'orientation"),
    QStringLiteral("Simulation"),
    QStringLiteral("Discipline"),
    QStringLiteral("Nom du professeur"),
    QStringLiteral("Coef."),
};

// Up to index 24 each entry describes the place of the text of the same index in TextesBulletin:
// 15 is the frame of the incidents, 21 and 22 are titles. From 25 on the two lists part: text 25
// is "Examen" while zone 25 is an appreciation column. The last eleven entries run parallel again,
// 9 places further on: zone 46 goes with text 37, zone 56 with text 47.
const std::array<QString, 57> DescriptionsZonesBulletin = {
    QStringLiteral("Visa du Chef d'établissement ligne 1"),
    QStringLiteral("Visa du Chef d'établissement ligne 2"),
    QStringLiteral("Cadre de l'observation du conseil de classe"),
    QStringLiteral("Cadre de la vie scolaire"),
    QStringLiteral("Avis d'orientation (avis n°1)"),
    QStringLiteral("Avis d'orientation (avis n°2)"),
    QStringLiteral("Avis d'orientation (avis n°3)"),
    QStringLiteral("Avis d'examen (avis n°1)"),
    QStringLiteral("Avis d'examen (avis n°2)"),
    QStringLiteral("Avis d'examen (avis n°3)"),
    QStringLiteral("Avis d'examen (avis n°4)"),
    QStringLiteral("Colonne de l'appr.1 des professeurs"),
    QStringLiteral("Colonne de l'appr.2 des professeurs ligne 1"),
    QStringLiteral("Colonne de l'appr.2 des professeurs ligne 2"),
    QStringLiteral("Colonne de l'appr.3 des professeurs"),
    QStringLiteral("Cadre des incidents et sanctions"),
    QStringLiteral("Signature des parents"),
    QStringLiteral("Observation des professeurs"),
    QStringLiteral("Visa du professeur principal"),
    QStringLiteral("Signature des parents"),
    QStringLiteral("Cadre du comportement du conseil de classe"),
    QStringLiteral("Titre du document"),
    QStringLiteral("Titre du document"),
    QStringLiteral("Visa du Chef d'établissement ligne 1"),
    QStringLiteral("Visa du Chef d'établissement ligne 2"),
    QStringLiteral("Colonne de l'appr.1 des professeurs"),
    QStringLiteral("Colonne de l'appr.2 des professeurs ligne 1"),
    QStringLiteral("Colonne de l'appr.2 des professeurs ligne 2"),
    QStringLiteral("Colonne de l'appr.3 des professeurs"),
    QStringLiteral("Visa du Chef d'établissement ligne 1"),
    QStringLiteral("Visa du Chef d'établissement ligne 2"),
    QStringLiteral("Titre du document"),
    QStringLiteral("Cadre de l'observation du conseil de classe"),
    QStringLiteral("Cadre du comportement du conseil de classe"),
    QStringLiteral("Signature des parents"),
    QStringLiteral("Mention D"),
    QStringLiteral("Mention E"),
    QStringLiteral("Avis de synthèse (avis n°1)"),
    QStringLiteral("Avis de synthèse (avis n°2)"),
    QStringLiteral("Avis de synthèse (avis n°3)"),
    QStringLiteral("Avis de synthèse (avis n°4)"),
    QStringLiteral("Avis de synthèse (avis n°5)"),
    QStringLiteral("Mention A"),
    QStringLiteral("Mention B"),
    QStringLiteral("Mention C"),
    QStringLiteral("Mention F"),
    QStringLiteral("Colonne des moyennes"),
    QStringLiteral("Colonne de la moyenne élève"),
    QStringLiteral("Colonne de la moyenne classe"),
    QStringLiteral("Attestation routière"),
    QStringLiteral("Avis de synthèse"),
    QStringLiteral("Avis d'examen"),
    QStringLiteral("Avis d'orientation"),
    QStringLiteral("Simulation"),
    QStringLiteral("Discipline"),
    QStringLiteral("Nom du professeur"),
    QStringLiteral("Coef."),
};

// PagesVideos takes its order from this table, so a name added here needs only the array sizes
// changed.
const std::array<QString, 17> NomsVideos = {
    QStringLiteral("vdbajel"),  QStringLiteral("vdbspel"),  QStringLiteral("vdbajelr"),  QStringLiteral("vdbspelr"),
    QStringLiteral("vdbfcla"),  QStringLiteral("vtbrpcol"), QStringLiteral("vtbsm"),     QStringLiteral("vtbdvimp"),
    QStringLiteral("vtbneut"),  QStringLiteral("vtbfgtt"),  QStringLiteral("vtbajEx"),   QStringLiteral("vtbbqap"),
    QStringLiteral("vstasmp"),  QStringLiteral("vstepsmat"), QStringLiteral("vstajli"),  QStringLiteral("vstspli"),
    QStringLiteral("vstmper"),
};

// Has to stay below NomsVideos: within one source file such objects are initialized in order of
// definition, whatever the order in the header, and placed above it this would read strings not
// yet constructed. Entry 0 becomes "vdbajel.htm".
const std::array<QString, 17> PagesVideos = [] {
    std::array<QString, 17> pages;
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i] = NomsVideos[i] + QStringLiteral(".htm");
    return pages;
}();

} // namespace qv
