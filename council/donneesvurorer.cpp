/*
 * Holds a class council in parallel arrays indexed by student and period column, and moves it
 * between its line-based text file and the synthesis table. The file has no field names: the three
 * counts at its top fix the place of every later line, so LireFichierVurorer and
 * EnregistrerFichierVurorer must agree line for line. Observations and behaviour texts are not in
 * the file; they come from the synthesis comments through ChargerAppreciationsVurorer and go back
 * there on a save. Students are matched by key, so SynchroniserElevesVurorer has to run before
 * those texts are fetched.
 */
#include "council/donneesvurorer.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/outils.h"
#include "platform/fichiertexte.h"
#include "platform/horloge.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QFileInfo>

#include <algorithm>

namespace qv {

namespace {

QString DateDuJour()
{
    return Aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
}

// The lines of a council file read one after the other; past the end every
// line is empty, as a short text file reads.
class LecteurVurorer
{
public:
    explicit LecteurVurorer(QStringList Lignes)
        : lignes_(std::move(Lignes))
    {
    }
    QString Lire() { return suivante_ < lignes_.size() ? lignes_[suivante_++] : QString(); }
    // "-1" gives 255 and "260" gives 4; Code writes 255 back as "-1".
    uint8_t LireCode()
    {
        // A non-number reads 0; "-1" and every other value keep their low
        // byte, as the file's byte codes were written signed.
        return static_cast<uint8_t>(ConvertirEnEntier(Lire()));
    }
    void Sauter(int64_t Nombre)
    {
        // Added in 64 bits and stopped at the end of the lines, because the number comes from
        // counts the file announces and may be huge.
        if (Nombre > 0)
            suivante_ = static_cast<qsizetype>(std::min<int64_t>(lignes_.size(), int64_t(suivante_) + Nombre));
    }
    bool Fin() const { return suivante_ >= lignes_.size(); }

private:
    QStringList lignes_;
    qsizetype suivante_ = 0;
};

// The signed form of the byte: 5 gives "5" and 200 gives "-56", which LireCode turns back into
// 200.
QString Code(uint8_t Valeur)
{
    return QString::number(static_cast<int8_t>(Valeur));
}

} // namespace

TDonneesVurorer::TDonneesVurorer()
{
    ViderDonneesVurorer();
}

// One student is spread over eight arrays at the same index. An array added to the class has to be
// handled here and in CopierEleve, or a deletion would leave students with each other's values.
void TDonneesVurorer::ViderEleve(int Indice)
{
    ClesElevesVurorer[Indice].clear();
    SecondesLignesVurorer[Indice].clear();
    ObservationsVurorer[Indice].fill(QString());
    ComportementsVurorer[Indice].fill(QString());
    TextesOrientation[Indice].fill(QString());
    AvisSynthese[Indice].fill(CodeVide);
    AvisExamen[Indice].fill(CodeVide);
    AvisOrientation[Indice].fill(CodeVide);
}

void TDonneesVurorer::CopierEleve(int Source, int Cible)
{
    ClesElevesVurorer[Cible] = ClesElevesVurorer[Source];
    SecondesLignesVurorer[Cible] = SecondesLignesVurorer[Source];
    ObservationsVurorer[Cible] = ObservationsVurorer[Source];
    ComportementsVurorer[Cible] = ComportementsVurorer[Source];
    TextesOrientation[Cible] = TextesOrientation[Source];
    AvisSynthese[Cible] = AvisSynthese[Source];
    AvisExamen[Cible] = AvisExamen[Source];
    AvisOrientation[Cible] = AvisOrientation[Source];
}

void TDonneesVurorer::ViderDonneesVurorer()
{
    for (auto& ligne : DonneesVurorer)
        ligne.fill(QString());
    // Runs up to and including NombreMaxEleves: the arrays have one slot more than the capacity.
    for (int i = 0; i <= NombreMaxEleves; ++i)
        ViderEleve(i);
    NombreElevesVurorer = 0;
    NombreMatieresVurorer = 0;
    // Without a file the year column is the one after the greatest number of periods, since the
    // year sits at index NombrePeriodesVurorer.
    NombrePeriodesVurorer = NombreMaxPeriodes;
}

// ---- Council file ------------------------------------------------------------------

bool TDonneesVurorer::LireFichierVurorer(const QString& Chemin, uint8_t Mode, TGrilleTableau* Tableau)
{
    // Emptied before the file is read, so an exception leaves an empty council and not the
    // previous one.
    ViderDonneesVurorer();
    QStringList lignes;
    QString erreur;
    if (!LireLignesTexte(Chemin, lignes, &erreur))
        throw ErreurFichierBase(erreur);
    LecteurVurorer fichier(std::move(lignes));

    // The counts the file announces decide where every later line lies; what
    // lies beyond the capacity is read past, so the rest stays in its place.
    const int periodes = ConvertirEnEntier(fichier.Lire());
    const int matieres = ConvertirEnEntier(fichier.Lire());
    const int eleves = ConvertirEnEntier(fichier.Lire());
    // The members hold the clamped counts, while the local ones keep what the file announces; the
    // difference is what has to be skipped in each block.
    NombrePeriodesVurorer = std::clamp(periodes, 0, NombreMaxPeriodes);
    NombreMatieresVurorer = std::clamp(matieres, 0, NombreMaxMatieres);
    // The period and subject counts stay set, but no block is read and no student is taken from
    // the table, whatever the mode.
    if (eleves <= 0)
        return false;
    NombreElevesVurorer = std::min(eleves, NombreMaxEleves);

    // One period block into column Colonne (-1: read past).
    const auto lireBloc = [&](int Colonne) {
        // With -1 the same lines are consumed and nothing is stored, which keeps the reader in
        // step.
        const bool garder = Colonne >= 0;
        // A missing date is replaced by today's, so a block that is kept has a date.
        QString date = fichier.Lire();
        if (garder)
            DonneesVurorer[LigneDate][Colonne] = date.isEmpty() ? DateDuJour() : date;
        // The delegates are the same in every period: period 0's hold.
        for (int ligne = LigneParent1; ligne <= LigneEleve2; ++ligne) {
            const QString texte = fichier.Lire();
            // Later columns copy column 0, yet their own lines are still read so that the
            // following ones keep their place.
            if (garder)
                DonneesVurorer[ligne][Colonne] = Colonne == 0 ? texte : DonneesVurorer[ligne][0];
        }
        for (int ligne = LigneVieScolaire; ligne <= LigneRemarquesEleves; ++ligne) {
            const QString texte = fichier.Lire();
            if (garder)
                DonneesVurorer[ligne][Colonne] = texte;
        }
        for (int s = 0; s < NombreMatieresVurorer; ++s) {
            const QString texte = fichier.Lire();
            if (garder)
                DonneesVurorer[LigneMatieres + s][Colonne] = texte;
        }
        // A file announcing 3 subjects more than the capacity has 3 more lines here in each block.
        fichier.Sauter(int64_t(matieres) - NombreMatieresVurorer);
        // The year of a council of 10 periods has no per-student column.
        const bool eleve = garder && Colonne < NombreColonnesEleves;
        for (int i = 0; i < NombreElevesVurorer; ++i) {
            // Six lines a student: two ignored, the synthesis code, the orientation code, the
            // orientation text, the exam code. The skip after the loop counts 6 for each student
            // beyond the capacity.
            fichier.Sauter(2);
            const uint8_t synthese = fichier.LireCode();
            const uint8_t orientation = fichier.LireCode();
            const QString texte = fichier.Lire();
            const uint8_t examen = fichier.LireCode();
            if (!eleve)
                continue;
            ObservationsVurorer[i][Colonne].clear();
            ComportementsVurorer[i][Colonne].clear();
            AvisSynthese[i][Colonne] = synthese;
            AvisOrientation[i][Colonne] = orientation;
            TextesOrientation[i][Colonne] = texte;
            AvisExamen[i][Colonne] = examen;
        }
        fichier.Sauter((int64_t(eleves) - NombreElevesVurorer) * 6);
    };

    for (int p = 0; p < NombrePeriodesVurorer; ++p)
        lireBloc(p);
    // The periods beyond the capacity are read past, as far as the file
    // goes: past its end a block reads nothing, however many it announces.
    for (int p = NombrePeriodesVurorer; p < periodes && !fichier.Fin(); ++p)
        lireBloc(-1);
    // The keys lie between the last period and the year block, two lines a student.
    for (int i = 0; i < NombreElevesVurorer; ++i) {
        ClesElevesVurorer[i] = fichier.Lire();
        const QString seconde = fichier.Lire();
        // Mode 3 reads the second line too, but leaves the stored one empty.
        if (Mode != 3)
            SecondesLignesVurorer[i] = seconde;
    }
    fichier.Sauter((int64_t(eleves) - NombreElevesVurorer) * 2);
    // The year block is optional: when the file ends here, its column keeps the values set by the
    // initial emptying.
    if (!fichier.Fin())
        lireBloc(NombrePeriodesVurorer);

    // Modes 2 and 3 align the students first, so that those just added also receive their texts in
    // mode 3, which looks them up by key.
    if (Tableau && (Mode == 2 || Mode == 3))
        SynchroniserElevesVurorer(*Tableau);
    if (Tableau && Mode == 3)
        ChargerAppreciationsVurorer(*Tableau);
    return true;
}

void TDonneesVurorer::EnregistrerFichierVurorer(const QString& Chemin, bool AvecSynthese, const Saisie& Fenetre,
                                               TGrilleTableau* Synthese)
{
    // The window's four delegates replace those of every period before the file is written. The
    // year column is left alone, since a load copies column 0 into it.
    if (AvecSynthese)
        for (int p = 0; p < NombrePeriodesVurorer; ++p)
            for (int d = 0; d < 4; ++d)
                DonneesVurorer[LigneParent1 + d][p] = Fenetre.Delegues[std::size_t(d)];

    // Every value is one line: a line break in a text would shift the rest
    // of the file.
    QStringList lignes;
    const auto ecrire = [&lignes](const QString& Texte) { lignes.append(SupprimerSautsLigne(Texte)); };
    const auto ecrireBloc = [&](int Colonne) {
        for (int ligne = LigneDate; ligne <= LigneRemarquesEleves; ++ligne)
            ecrire(DonneesVurorer[ligne][Colonne]);
        for (int s = 0; s < NombreMatieresVurorer; ++s)
            ecrire(DonneesVurorer[LigneMatieres + s][Colonne]);
        for (int i = 0; i < NombreElevesVurorer; ++i) {
            // The two lines the reader skips for each student.
            lignes.append(QString());
            lignes.append(QString());
            // The year of a council that uses all per-student columns has nowhere to read from;
            // empty codes keep the block at six lines a student.
            if (Colonne >= NombreColonnesEleves) {
                lignes << Code(CodeVide) << Code(CodeVide) << QString() << Code(CodeVide);
                continue;
            }
            lignes.append(Code(AvisSynthese[i][Colonne]));
            lignes.append(Code(AvisOrientation[i][Colonne]));
            ecrire(TextesOrientation[i][Colonne]);
            lignes.append(Code(AvisExamen[i][Colonne]));
        }
    };

    // The clamped counts are written, matching the blocks below and not what a larger file once
    // announced.
    lignes << QString::number(NombrePeriodesVurorer) << QString::number(NombreMatieresVurorer)
           << QString::number(NombreElevesVurorer);
    for (int p = 0; p < NombrePeriodesVurorer; ++p)
        ecrireBloc(p);
    for (int i = 0; i < NombreElevesVurorer; ++i) {
        ecrire(ClesElevesVurorer[i]);
        // Holds the place of the second line of each key; the values in SecondesLignesVurorer are
        // not written back.
        lignes.append(QString());
    }
    ecrireBloc(NombrePeriodesVurorer);

    // The whole text is ready before the file is touched, and both attempts write the same bytes.
    const QByteArray contenu = JoindreLignes(lignes);
    try {
        RemplacerFichierBaseOuLever(Chemin, contenu);
    } catch (const ErreurFichierBase&) {
        // Tried once more before the failure reaches the caller.
        RemplacerFichierBaseOuLever(Chemin, contenu);
    }

    if (!AvecSynthese)
        return;
    // Reached only once the file is written: if both attempts throw, the synthesis stays as it
    // was. Without a table given, the open one is used.
    TGrilleTableau* synthese = Synthese ? Synthese : TableauOuvert.get();
    if (!synthese)
        return;
    const int normales = std::min(synthese->GetNombrePeriodesNormales(), NombreColonnesEleves);
    const int courante = synthese->GetPeriodeCourante();
    const auto reporter = [synthese](int Periode, int Eleve, const QString& Observation,
                                     const QString& Comportement) {
        QString partie1;
        QString partie2;
        QString partie3;
        // Called for the third part alone, which the council does not hold; it is joined again
        // behind the two new texts so that it is not lost.
        synthese->DecouperAppreciation(QString(), Periode, Eleve, partie1, partie2, partie3);
        synthese->SetAppreciation(Periode, Eleve, TGrilleTableau::JoindreAppreciation(Observation, Comportement, partie3));
    };
    const int lignesEleves = synthese->GetNombreLignesEleves();
    for (int k = 0; k < lignesEleves; ++k) {
        const QString cle = synthese->GetCellule(0, TGrilleTableau::LigneEleves + k);
        // The search stops at the student count, because unused slots have empty keys and would
        // match an empty cell.
        const auto fin = ClesElevesVurorer.begin() + NombreElevesVurorer;
        const auto trouve = std::find(ClesElevesVurorer.begin(), fin, cle);
        // A row of the synthesis without a council student keeps its comments.
        if (trouve == fin)
            continue;
        const int i = int(trouve - ClesElevesVurorer.begin());
        for (int j = 0; j < normales; ++j)
            reporter(j, k, ObservationsVurorer[i][j], ComportementsVurorer[i][j]);
        // The year has a different number on each side: NombrePeriodesVurorer in the council,
        // GetNombrePeriodes in the synthesis.
        if (NombrePeriodesVurorer < NombreColonnesEleves)
            reporter(synthese->GetNombrePeriodes(), k, ObservationsVurorer[i][NombrePeriodesVurorer],
                     ComportementsVurorer[i][NombrePeriodesVurorer]);
        // An optional callback, given the new comment of the current period so that the display
        // can follow.
        if (Fenetre.GrilleAppreciations)
            Fenetre.GrilleAppreciations(k, synthese->GetAppreciation(courante, k));
    }
    // The comments have changed in the grid in memory only; the flag marks the table as still to
    // be saved.
    TableauModifie = true;
}

// ---- Reconciliation with the synthesis ---------------------------------------------

void TDonneesVurorer::SupprimerEleveVurorer(int Indice)
{
    if (Indice < 0 || Indice >= NombreElevesVurorer)
        return;
    // Moves the later students down one slot, keeping their order. With 5 students, removing index
    // 1 moves 2, 3 and 4 to 1, 2 and 3, then empties slot 4.
    for (int i = Indice; i + 1 < NombreElevesVurorer; ++i)
        CopierEleve(i + 1, i);
    ViderEleve(NombreElevesVurorer - 1);
    --NombreElevesVurorer;
}

bool TDonneesVurorer::AjouterEleveVurorer(const TGrilleTableau& Tableau, int Eleve)
{
    if (NombreElevesVurorer >= NombreMaxEleves)
        return false;
    const int i = NombreElevesVurorer;
    ViderEleve(i);
    ClesElevesVurorer[i] = Tableau.GetCellule(0, TGrilleTableau::LigneEleves + Eleve);
    // A new student starts with real codes, 5 for the synthesis and 0 for the two others, and not
    // with the empty code ViderEleve has just set.
    AvisSynthese[i].fill(5);
    AvisOrientation[i].fill(0);
    AvisExamen[i].fill(0);
    ++NombreElevesVurorer;
    return true;
}

bool TDonneesVurorer::EleveAbsentVurorer(const QString& Cle) const
{
    const auto fin = ClesElevesVurorer.begin() + NombreElevesVurorer;
    return std::find(ClesElevesVurorer.begin(), fin, Cle) == fin;
}

int TDonneesVurorer::ChercherEleveVurorer(const QString& Cle) const
{
    // Searches from the end, so a key present twice gives its last slot, unlike the std::find
    // searches of this class.
    for (int i = NombreElevesVurorer - 1; i >= 0; --i)
        if (ClesElevesVurorer[i] == Cle)
            return i;
    return -1;
}

void TDonneesVurorer::SynchroniserElevesVurorer(const TGrilleTableau& Tableau)
{
    int i = 0;
    // The index stays put after a removal, because the next student has moved into that slot.
    while (i < NombreElevesVurorer) {
        if (Tableau.EleveDansTableau(ConvertirEnEntier(ClesElevesVurorer[i])))
            ++i;
        else
            SupprimerEleveVurorer(i);
    }
    const int lignes = Tableau.GetNombreLignesEleves();
    // Students missing from the council are added in table order; once the capacity is reached,
    // AjouterEleveVurorer refuses and the rest are left out.
    for (int k = 0; k < lignes; ++k)
        if (EleveAbsentVurorer(Tableau.GetCellule(0, TGrilleTableau::LigneEleves + k)))
            AjouterEleveVurorer(Tableau, k);
    // Runs last so that it also covers the students just added. Of keys equal without accents the
    // first is kept, with its opinions.
    for (int a = 0; a < NombreElevesVurorer; ++a) {
        int b = a + 1;
        while (b < NombreElevesVurorer) {
            if (EstEgalSansAccents(ClesElevesVurorer[a], ClesElevesVurorer[b]))
                SupprimerEleveVurorer(b);
            else
                ++b;
        }
    }
}

void TDonneesVurorer::ChargerAppreciationsVurorer(const TGrilleTableau& Tableau)
{
    const int normales = Tableau.GetNombrePeriodesNormales();
    const int lignes = Tableau.GetNombreLignesEleves();
    for (int k = 0; k < lignes; ++k) {
        const QString cle = Tableau.GetCellule(0, TGrilleTableau::LigneEleves + k);
        const auto fin = ClesElevesVurorer.begin() + NombreElevesVurorer;
        const auto trouve = std::find(ClesElevesVurorer.begin(), fin, cle);
        if (trouve == fin)
            continue;
        const int i = int(trouve - ClesElevesVurorer.begin());
        QString partie3;
        // Splits each stored comment straight into the two arrays; the third part is dropped here
        // and read again from the table when saving.
        for (int j = 0; j < std::min(normales, NombreColonnesEleves); ++j)
            Tableau.DecouperAppreciation(QString(), j, k, ObservationsVurorer[i][j], ComportementsVurorer[i][j],
                                         partie3);
        // The year's comment sits at GetNombrePeriodes in the synthesis and goes to the column
        // after the normal periods, when the arrays have one.
        if (normales >= 0 && normales < NombreColonnesEleves)
            Tableau.DecouperAppreciation(QString(), Tableau.GetNombrePeriodes(), k, ObservationsVurorer[i][normales],
                                         ComportementsVurorer[i][normales], partie3);
    }
}

// ---- One student's outcome ---------------------------------------------------------

void TDonneesVurorer::LireAvisEleve(bool Charger, TGrilleTableau& Tableau, int IdEleve, int Periode,
                                    int& Orientation, int& Examen, int& Synthese, QString& TexteOrientation,
                                    bool FenetreTableau)
{
    // With Charger false the council already in memory is used, so several students can be read
    // after one load.
    if (Charger) {
        QString chemin;
        ConstruireCheminTableau(CheminBase, Tableau.NomDossier, Tableau.NomTableau, chemin, FichierVurorer, true);
        if (EstCheminTableauConnu(chemin) && QFileInfo(chemin).isFile())
            LireFichierVurorer(chemin, FenetreTableau ? 3 : 2, &Tableau);
        else
            ViderDonneesVurorer();
    }
    // -1 in all three tells the caller that the council does not know this student.
    Orientation = -1;
    Examen = -1;
    Synthese = -1;
    const int i = ChercherEleveVurorer(QString::number(IdEleve));
    if (i < 0)
        return;
    const bool colonne = Periode >= 0 && Periode < NombreColonnesEleves;
    // Goes from code to label and back, so the caller gets the number the table gives for that
    // label and not the raw stored byte.
    const auto convertir = [&](int Genre, uint8_t Code) {
        QString libelle;
        QString code;
        Tableau.ConvertirAvis(QString(), Genre, Code, true, libelle);
        Tableau.ConvertirAvis(libelle, Genre, 0, false, code);
        return ConvertirEnEntier(code);
    };
    // A period outside the per-student columns is treated as an empty code, with an empty
    // orientation text.
    Synthese = convertir(0, colonne ? AvisSynthese[i][Periode] : CodeVide);
    Examen = convertir(1, colonne ? AvisExamen[i][Periode] : CodeVide);
    Orientation = convertir(2, colonne ? AvisOrientation[i][Periode] : CodeVide);
    TexteOrientation = colonne ? TextesOrientation[i][Periode] : QString();
}

// ---- A new council -----------------------------------------------------------------

void TDonneesVurorer::InitialiserNouveauVurorer(TGrilleTableau& Tableau)
{
    ViderDonneesVurorer();
    NombrePeriodesVurorer = std::clamp(Tableau.GetNombrePeriodesNormales(), 0, NombreMaxPeriodes);
    // The subjects are the columns of the synthesis's current period, so the period selected when
    // the council is created decides their number.
    NombreMatieresVurorer =
        std::clamp(Tableau.GetNombreColonnes(Tableau.GetPeriodeCourante(), true), 0, NombreMaxMatieres);
    NombreElevesVurorer = std::clamp(Tableau.GetNombreEleves(), 0, NombreMaxEleves);
    // Includes the index NombrePeriodesVurorer, the year column.
    for (int p = 0; p <= NombrePeriodesVurorer; ++p)
        DonneesVurorer[LigneDate][p] = DateDuJour();
    for (int i = 0; i < NombreElevesVurorer; ++i) {
        ClesElevesVurorer[i] = Tableau.GetCellule(0, TGrilleTableau::LigneEleves + i);
        // The same starting codes as in AjouterEleveVurorer, so a student is treated alike whether
        // present from the start or added later.
        AvisSynthese[i].fill(5);
        AvisOrientation[i].fill(0);
        AvisExamen[i].fill(0);
    }
    // Comes last because it finds the students by the keys and the count set above.
    ChargerAppreciationsVurorer(Tableau);
}

} // namespace qv
