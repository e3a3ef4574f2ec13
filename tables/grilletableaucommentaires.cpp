// The texts a table carries besides its marks: appreciations, council
// opinions, tagged texts, the report card's subject groups, captions, the
// teaching team of a class synthesis and the copies of a document.
#include "tables/grilletableau.h"

#include "base/fichiermatieres.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/pedago.h"
#include "base/reglesbase.h"

namespace qv {

namespace {

using disposition::SeparateurAppreciation;

// The tags that close fields 1 to 10 of a student's tagged text.
const QString BalisesTexte[10] = {
    QStringLiteral("/n1/"), QStringLiteral("/a1/"), QStringLiteral("/v1/"), QStringLiteral("/n2/"),
    QStringLiteral("/a2/"), QStringLiteral("/v2/"), QStringLiteral("/ln/"), QStringLiteral("/l1/"),
    QStringLiteral("/l2/"), QStringLiteral("/Op/"),
};

// The grade columns of a block start two columns after DebutBloc, so the comment column is the
// first one past the widest grade area, at index NombreMaxColonnes.
int ColonneAppreciation(int Periode)
{
    return TGrilleTableau::DebutBloc(Periode) + Options.NombreMaxColonnes + 2;
}

// The university grade scales, which only the university mode carries
// from one document to another.
void CopierGradesUniversite(TGrilleTableau& Cible, const TGrilleTableau& Source)
{
    // Both scales keep their thresholds and labels together; copying one half alone would pair the
    // target's labels with foreign thresholds.
    Cible.SeuilsGrades1 = Source.SeuilsGrades1;
    Cible.LibellesGrades1 = Source.LibellesGrades1;
    Cible.SeuilsGrades2 = Source.SeuilsGrades2;
    Cible.LibellesGrades2 = Source.LibellesGrades2;
    Cible.LibelleValide = Source.LibelleValide;
    Cible.LibelleNonValide = Source.LibelleNonValide;
}

} // namespace

// ---- Appreciations ------------------------------------------------------------

QString TGrilleTableau::GetAppreciation(int Periode, int Eleve) const
{
    if (Eleve < 0)
        return QString();
    // Student numbers count from 0 and are shifted by LigneEleves to reach the matrix row.
    const QString texte = GetCellule(ColonneAppreciation(Periode), LigneEleves + Eleve);
    // JoindreAppreciation writes both separators even when its three parts are empty, so a cell
    // holding only separators counts as no comment at all.
    if (texte == SeparateurAppreciation || texte == SeparateurAppreciation + SeparateurAppreciation)
        return QString();
    // From version 1208 a stored comment carries separators, and a text without one is ignored. A
    // table still marked with an older version gives its plain text back as it stands.
    if (GetVersion() >= 1208 && !texte.contains(SeparateurAppreciation))
        return QString();
    return texte;
}

// The text is stored as given. It should come from JoindreAppreciation, because GetAppreciation
// returns nothing for a text without a separator once the version reaches 1208.
void TGrilleTableau::SetAppreciation(int Periode, int Eleve, const QString& Texte)
{
    if (Eleve < 0)
        return;
    SetCellule(ColonneAppreciation(Periode), LigneEleves + Eleve, Texte);
}

// Splits a comment into its three parts. An empty Texte with valid indexes means "take the stored
// comment of this student"; with a negative index the three parts come out empty. Missing parts
// are cleared, so the caller's old values do not survive.
void TGrilleTableau::DecouperAppreciation(const QString& Texte, int Periode, int Eleve, QString& Partie1,
                                          QString& Partie2, QString& Partie3) const
{
    const QString texte =
        (!Texte.isEmpty() || Periode < 0 || Eleve < 0) ? Texte : GetAppreciation(Periode, Eleve);
    // With S for the separator, "aSbSc" gives a, b and c, "aSb" gives a, b and an empty third
    // part, and "a" fills only the first.
    const qsizetype premier = texte.indexOf(SeparateurAppreciation);
    if (premier < 0) {
        Partie1 = texte;
        Partie2.clear();
        Partie3.clear();
        return;
    }
    Partie1 = texte.left(premier);
    const QString reste = texte.mid(premier + SeparateurAppreciation.size());
    const qsizetype second = reste.indexOf(SeparateurAppreciation);
    if (second < 0) {
        Partie2 = reste;
        Partie3.clear();
        return;
    }
    Partie2 = reste.left(second);
    // The stored form never has a third separator: whatever follows the
    // second one is kept whole, so nothing typed is lost.
    Partie3 = reste.mid(second + SeparateurAppreciation.size());
}

// Makes one part fit to be joined: line breaks go, since the table file holds one value per line,
// and a separator typed inside the part becomes a blank so that it cannot shift the later parts.
QString TGrilleTableau::PartieAppreciation(const QString& Texte)
{
    QString partie = SupprimerSautsLigne(Texte);
    // The blank can complete a new separator ("/" + separator + "-- /"):
    // each turn takes two slashes away, so the loop ends.
    for (qsizetype i = partie.indexOf(SeparateurAppreciation); i >= 0; i = partie.indexOf(SeparateurAppreciation))
        partie.replace(i, SeparateurAppreciation.size(), QStringLiteral(" "));
    return partie;
}

// Inverse of DecouperAppreciation. Both separators are written whatever the parts hold, which
// keeps each part at its place: an empty first part still leaves the second one second.
QString TGrilleTableau::JoindreAppreciation(const QString& Partie1, const QString& Partie2, const QString& Partie3)
{
    return PartieAppreciation(Partie1) + SeparateurAppreciation + PartieAppreciation(Partie2) + SeparateurAppreciation
           + PartieAppreciation(Partie3);
}

// ---- Opinions -----------------------------------------------------------------

void TGrilleTableau::ConvertirAvis(const QString& Texte, int Genre, int Code, bool VersLibelle,
                                   QString& Resultat) const
{
    // The position of a label in this list is its code, so the order of each list must not change.
    // The fifth label of kind 0, for example, has code 4.
    QStringList libelles;
    // The code given to a text found in no list is one past the last label: 5 for the five labels
    // of kinds 0 and 1, 4 for the four of kind 2.
    int inconnu = 0;
    switch (Genre) {
    case 0:
        libelles = { TextesBulletin[37], TextesBulletin[38], TextesBulletin[39], TextesBulletin[40],
                     TextesBulletin[41] };
        inconnu = 5;
        break;
    case 1:
        libelles = { QStringLiteral("Aucun avis"), TextesBulletin[7], TextesBulletin[8], TextesBulletin[9],
                     TextesBulletin[10] };
        inconnu = 5;
        break;
    case 2:
        libelles = { QStringLiteral("Aucun avis pour le moment"), TextesBulletin[4], TextesBulletin[5],
                     TextesBulletin[6] };
        inconnu = 4;
        break;
    default:
        // An unknown kind leaves Resultat as the caller passed it.
        return;
    }
    if (VersLibelle) {
        // A code outside the list, such as the "unknown" code itself, gives an empty label.
        Resultat = (Code >= 0 && Code < libelles.size()) ? libelles.at(Code) : QString();
        return;
    }
    // If two labels hold the same text, the lower code is returned.
    const qsizetype code = libelles.indexOf(Texte);
    Resultat = QString::number(code >= 0 ? int(code) : inconnu);
}

// ---- Tagged texts -------------------------------------------------------------

QString TGrilleTableau::LireTextesBalises(int Champ, int Mode, int Eleve) const
{
    if (Eleve < 0 || Champ < 1 || Champ > 10)
        return QString();
    // Mode 1 reads the second set of the first three fields: field 2, closed by "/a1/", becomes
    // field 5, closed by "/a2/". Fields 4 to 10 are the same in both modes.
    int champ = Champ;
    if (Mode == 1 && champ <= 3)
        champ += 3;
    // The ten fields share the second cell of the student's row, each followed by its closing tag.
    const QString texte = GetCellule(1, LigneEleves + Eleve);
    QString seulesBalises;
    for (const QString& balise : BalisesTexte)
        seulesBalises += balise;
    // A text made of the ten tags alone has ten empty fields. Returning here gives an empty text
    // for fields 8 to 10 too, which would otherwise go through the number conversion.
    if (texte.isEmpty() || texte == seulesBalises)
        return QString();
    const QString& balise = BalisesTexte[champ - 1];
    // The first field has no tag before it: it runs from the start of the text to "/n1/".
    if (champ == 1) {
        const qsizetype fin = texte.indexOf(balise);
        return fin < 0 ? QString() : texte.left(fin);
    }
    // The tag closing the previous field opens this one. In "12/n1/B/a1/", field 2 lies between
    // "/n1/" and "/a1/" and gives "B".
    const QString& precedente = BalisesTexte[champ - 2];
    const qsizetype debut = texte.indexOf(precedente);
    if (debut < 0)
        return QString();
    const qsizetype depuis = debut + precedente.size();
    const qsizetype fin = texte.indexOf(balise, depuis);
    if (fin < 0)
        return QString();
    const QString champTexte = texte.mid(depuis, fin - depuis);
    // The last three fields are numbers, passed through an integer so that the caller gets them in
    // plain decimal form.
    if (champ >= 8)
        return QString::number(ConvertirEnEntier(champTexte));
    return champTexte;
}

// ---- Subject groups -----------------------------------------------------------

int TGrilleTableau::GetEnteteGroupes() const
{
    // This cell holds all the groups as "header/g/count/nb/" followed by entries that each end in
    // "/m/". In "2/g/3/nb/G5/m/7/m/12/m/" the header is 2 and the count is 3. Here -1 tells that
    // no groups are stored, since 0 can be a stored header.
    const QString texte = GetCellule(M() + 6, 8);
    const qsizetype g = texte.indexOf(QLatin1String("/g/"));
    if (texte.isEmpty() || g < 0)
        return -1;
    return ConvertirEnEntier(texte.left(g));
}

int TGrilleTableau::GetNombreGroupes() const
{
    const QString texte = GetCellule(M() + 6, 8);
    const qsizetype g = texte.indexOf(QLatin1String("/g/"));
    if (texte.isEmpty() || g < 0)
        return 0;
    const QString reste = texte.mid(g + 3);
    const qsizetype nb = reste.indexOf(QLatin1String("/nb/"));
    // Without "/nb/" all that follows "/g/" is taken as the count.
    return ConvertirEnEntier(nb < 0 ? reste : reste.left(nb));
}

// Returns the number in the Nth entry, counted from 1, and tells through EstG whether it carried
// the G prefix. With the entries "G5/m/7/m/", N = 1 gives 5 with EstG true, N = 2 gives 7 with
// EstG false, and N = 3 gives 0.
int TGrilleTableau::GetGroupe(int N, bool& EstG) const
{
    EstG = false;
    const QString texte = GetCellule(M() + 6, 8);
    const qsizetype nb = texte.indexOf(QLatin1String("/nb/"));
    if (N < 1 || nb < 0)
        return 0;
    qsizetype debut = nb + 4;
    // The loop has no upper bound of its own: it ends at entry N or when no "/m/" is left.
    for (int i = 1;; ++i) {
        const qsizetype fin = texte.indexOf(QLatin1String("/m/"), debut);
        if (fin < 0)
            return 0;
        if (i == N) {
            QString entree = texte.mid(debut, fin - debut);
            if (!entree.isEmpty() && EstEgalSansAccents(entree.left(1), QStringLiteral("G"))) {
                EstG = true;
                entree.remove(0, 1);
            }
            return ConvertirEnEntier(entree);
        }
        debut = fin + 3;
    }
}

// ---- Teaching team ------------------------------------------------------------

void TGrilleTableau::ConstruireEquipePedagogique()
{
    // One entry is built per period, column and teacher: a column with two teachers in a table of
    // three periods gives six entries.
    ListeBase<TPedago> equipe;
    const int periodes = GetNombrePeriodes();
    for (int p = 0; p < periodes; ++p) {
        const int colonnes = GetNombreColonnes(p, true);
        for (int c = 0; c < colonnes; ++c) {
            // Every period repeats the subject and teachers of period 0;
            // only the import links are the period's own.
            const QString titre = GetTitreColonne(0, c, false);
            // Column titles hold either subject labels or subject codes, according to this option,
            // and the lookup has to match.
            const int32_t matiere =
                Options.LibellesMatieres ? GetIdMatiereParLibelle(titre) : GetIdMatiereParCode(titre);
            const bool sousMatiere = EstSousMatiere(c, 0);
            const int32_t dossierLien = GetIdDossierLien(c, p);
            const int32_t tableauLien = GetIdTableauLien(c, p);
            // Asked for teacher 0 with the last argument true, this call gives the number of
            // teachers; the loop below then asks for each one by a number that starts at 1.
            const int professeurs = GetProfesseurColonne(0, c, 0, true);
            if (professeurs == 0) {
                // A subject without a teacher still gets its entry, with -1 for the teacher, so it
                // is not lost from the team.
                equipe.push_back(std::make_shared<TPedago>(matiere, -1, sousMatiere, dossierLien, tableauLien, p));
                continue;
            }
            for (int n = 1; n <= professeurs; ++n)
                equipe.push_back(std::make_shared<TPedago>(matiere, GetProfesseurColonne(0, c, n, false),
                                                           sousMatiere, dossierLien, tableauLien, p));
        }
    }
    EnregistrerFichierPedago(equipe, GetIdDossierSyntheseParNom(NomDossier), NomTableau);
}

// ---- Captions -----------------------------------------------------------------

QString TGrilleTableau::GetLibelleTableau() const
{
    QString texte = NomDossier + QStringLiteral(" - ") + NomTableau + QStringLiteral(" - ");
    const int periode = GetPeriodeCourante();
    const QString nom = GetNomPeriode(periode);
    switch (GetTypePeriode(periode, true)) {
    case 1:
        texte += QStringLiteral("Examen \"") + nom + QLatin1Char('"');
        break;
    case 2:
        texte += QStringLiteral("Simulation \"") + nom + QStringLiteral("\"  (source : ")
                 + GetNomPeriode(GetSourceSimulation(periode)) + QLatin1Char(')');
        break;
    default:
        texte += nom;
        break;
    }
    // The exam type is named only when the synthesis has more than one normal period.
    if (GetTypeTableau() == TypeTableau::SyntheseExamen && GetNombrePeriodesNormales() > 1)
        texte += QStringLiteral(" (type : ") + (Examen4e ? QStringLiteral("4ème)") : QStringLiteral("3ème)"));
    return texte;
}

// Any other number leaves Texte untouched, so the caller must give it a value first.
void TGrilleTableau::GetLibelleMention(int N, QString& Texte) const
{
    switch (N) {
    case 1: Texte = TextesBulletin[15]; break;
    case 2: Texte = TextesBulletin[20]; break;
    case 3: Texte = TextesBulletin[2]; break;
    default: break;
    }
}

int TGrilleTableau::GetNombreGraphiques() const
{
    // Each of these three print options switches one chart, so the result runs from 0 to 3.
    return int(OptionsImpression[103]) + int(OptionsImpression[104]) + int(OptionsImpression[105]);
}

// ---- Copies -------------------------------------------------------------------

void TGrilleTableau::Copier(const TGrilleTableau& Source)
{
    // Vider below would empty the source as well if a table were copied onto itself.
    if (&Source == this)
        return;
    Vider();
    SetNombreColonnes(Source.NombreColonnes());
    SetNombreLignes(Source.NombreLignes());
    // A document can hold cells past its counts (the year block, rows added
    // in memory): the copy takes them all.
    CopierCellules(Source);
    Chemin = Source.Chemin;
    NomDossier = Source.NomDossier;
    NomTableau = Source.NomTableau;
    AnneeDetaillee = Source.AnneeDetaillee;
    ExamensDansAnnee = Source.ExamensDansAnnee;
    GriserLignes = Source.GriserLignes;
    AfficherRangs = Source.AfficherRangs;
    OptionArrondi = Source.OptionArrondi;
    CouleurExamens = Source.CouleurExamens;
    OctetsReserves = Source.OctetsReserves;
    TextesBulletin = Source.TextesBulletin;
    OptionsImpression = Source.OptionsImpression;
    SetNombrePeriodesExamen(Source.GetNombrePeriodesExamen());
    SetNombreSimulations(Source.GetNombreSimulations());
    Seuils = Source.Seuils;
    SeuilsCouleurs = Source.SeuilsCouleurs;
    // The eleventh flag, the deleted students' mask and the comment check
    // stay the target's own, as they always have.
    for (int p = 0; p < 10; ++p)
        NeutraliserNotes[static_cast<std::size_t>(p)] = Source.NeutraliserNotes[static_cast<std::size_t>(p)];
    AbsencesPeriodes = Source.AbsencesPeriodes;
    ModeAbsencesCourant = Source.ModeAbsencesCourant;
    CompteursColonnes = Source.CompteursColonnes;
    OptionsExamen = Source.OptionsExamen;
    Examen4e = Source.Examen4e;
    LargeursColonnes = Source.LargeursColonnes;
    if (ModeUniversite)
        CopierGradesUniversite(*this, Source);
}

void TGrilleTableau::CopierParametresImpression(const TGrilleTableau& Source)
{
    // Takes over only what concerns printing: the cells, the names and the file path of the target
    // stay its own.
    if (&Source == this)
        return;
    TextesBulletin = Source.TextesBulletin;
    OptionsImpression = Source.OptionsImpression;
    SeuilsCouleurs = Source.SeuilsCouleurs;
    LargeursColonnes = Source.LargeursColonnes;
    if (ModeUniversite)
        CopierGradesUniversite(*this, Source);
    SetHauteurGraphPosition(Source.GetHauteurGraphPosition());
    SetHauteurGraphPosition2(Source.GetHauteurGraphPosition2());
    SetHauteurGraphEvolution(Source.GetHauteurGraphEvolution());
    SetHauteurGraphEvolution2(Source.GetHauteurGraphEvolution2());
    SetHauteurGraphNiveaux(Source.GetHauteurGraphNiveaux());
    SetHauteurGraphNiveaux2(Source.GetHauteurGraphNiveaux2());
    SetDateDebut(Source.GetDateDebut());
    SetDateFin(Source.GetDateFin());
}

} // namespace qv
