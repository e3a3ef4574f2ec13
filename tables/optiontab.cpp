/*
 * Moves the table options between an open table and a plain set of values, and decides which
 * controls apply to the table's kind. LireOptionTab fills the values, the window edits them, and
 * AppliquerOptionTab puts them back and derives the rounding step and decimals from the chosen
 * option. Threshold edits stay as text until they are applied, when BornerSeuil turns them into
 * bytes. The only state changed is the table passed in.
 */
#include "tables/optiontab.h"

#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/outils.h"
#include "tables/grilletableau.h"

#include <algorithm>

namespace qv {

EtatOptionTab DeciderOptionTab(TypeTableau Type, int Periode, int NombrePeriodes, bool PeriodeVerrouilleeSaisie,
                               bool ModeUniversite)
{
    EtatOptionTab etat;
    const bool examen = Type == TypeTableau::SyntheseExamen;
    const bool avecCouleur = Type == TypeTableau::Professeur || Type == TypeTableau::SyntheseClasse;
    etat.FigerTitres = !examen;
    etat.Neutraliser = Type == TypeTableau::Professeur && !PeriodeVerrouilleeSaisie;
    // Periode equal to NombrePeriodes stands for the block after the periods; only an exam
    // synthesis loses the precision choice there.
    etat.Precision = !(examen && Periode == NombrePeriodes);
    etat.Couleur = avecCouleur;
    etat.AnneeDetaillee = Type == TypeTableau::SyntheseClasse;
    etat.ControleVisible = Type == TypeTableau::Professeur;
    etat.PageCoefficients = ModeUniversite && Type == TypeTableau::Recapitulatif;
    return etat;
}

EtatOptionTab DeciderOptionTab(const TGrilleTableau& Tableau, bool ModeUniversite)
{
    const int p = Tableau.GetPeriodeCourante();
    return DeciderOptionTab(Tableau.GetTypeTableau(), p, Tableau.GetNombrePeriodes(),
                            Tableau.PeriodeVerrouilleeSaisie(p), ModeUniversite);
}

ValeursOptionTab LireOptionTab(const TGrilleTableau& Tableau)
{
    ValeursOptionTab v;
    const int p = Tableau.GetPeriodeCourante();
    v.TitresFiges = Tableau.GetTitresFiges();
    // The range test must come first, as p indexes a fixed array; a period outside it reads as not
    // neutralised.
    v.Neutraliser = p >= 0 && p < TGrilleTableau::NombreMaxPeriodes && Tableau.NeutraliserNotes[size_t(p)];
    v.OptionArrondi = std::clamp<int>(Tableau.OptionArrondi, 0, 4);
    // Edit i belongs to the table's threshold i + 1, here and in AppliquerOptionTab; entry 0 is
    // neither read nor written.
    for (size_t i = 0; i < 6; ++i)
        v.Seuils[i] = QString::number(Tableau.Seuils[i + 1]);
    v.AfficherRangs = Tableau.AfficherRangs;
    v.GriserLignes = Tableau.GriserLignes;
    v.AnneeDetaillee = Tableau.AnneeDetaillee;
    v.ExamensDansAnnee = Tableau.ExamensDansAnnee;
    v.MasquerElevesSupprimes = Tableau.MasquerElevesSupprimes;
    v.ControleAppreciations = Tableau.ControleAppreciations;
    const TypeTableau type = Tableau.GetTypeTableau();
    v.CouleurExamens = (type == TypeTableau::Professeur || type == TypeTableau::SyntheseClasse)
                           ? Tableau.CouleurExamens
                           : kCouleurExamensDefaut;
    return v;
}

void AppliquerOptionTab(TGrilleTableau& Tableau, const ValeursOptionTab& Valeurs)
{
    const int p = Tableau.GetPeriodeCourante();
    const TypeTableau type = Tableau.GetTypeTableau();
    Tableau.SetTitresFiges(Valeurs.TitresFiges);
    if (p >= 0 && p < TGrilleTableau::NombreMaxPeriodes)
        Tableau.NeutraliserNotes[size_t(p)] = Valeurs.Neutraliser;

    Tableau.OptionArrondi = static_cast<uint8_t>(std::clamp(Valeurs.OptionArrondi, 0, 4));
    double pas = 0.1;
    uint8_t decimales = 1;
    // The step and the decimals depend on the option, so all three are stored together; changing
    // the option alone would leave the table rounding by the old step.
    GetPasArrondi(Tableau.OptionArrondi, pas, decimales);
    Tableau.SetNombreDecimales(decimales);
    Tableau.SetPasArrondi(pas);

    for (size_t i = 0; i < 6; ++i)
        Tableau.Seuils[i + 1] = BornerSeuil(Valeurs.Seuils[i]);

    Tableau.AfficherRangs = Valeurs.AfficherRangs;
    Tableau.GriserLignes = Valeurs.GriserLignes;
    Tableau.AnneeDetaillee = Valeurs.AnneeDetaillee;
    Tableau.ExamensDansAnnee = Valeurs.ExamensDansAnnee;
    // For other kinds LireOptionTab handed out the default colour, and storing it would replace
    // the one the table holds.
    if (type == TypeTableau::Professeur || type == TypeTableau::SyntheseClasse)
        Tableau.CouleurExamens = Valeurs.CouleurExamens;
    // Has to come after the loop that fills Seuils, since it takes no values of its own and works
    // from the table.
    Tableau.EcrireSeuils();
    Tableau.MasquerElevesSupprimes = Valeurs.MasquerElevesSupprimes;
    if (type == TypeTableau::Professeur)
        Tableau.ControleAppreciations = Valeurs.ControleAppreciations;
}

uint8_t BornerSeuil(const QString& Texte)
{
    // The clamp comes before the cast: 300 becomes 20, where a bare cast to a byte would give 44.
    return static_cast<uint8_t>(std::clamp(ConvertirEnEntier(Texte.trimmed()), kSeuilMin, kSeuilMax));
}

std::array<QString, 6> TextesSeuilsParDefaut()
{
    std::array<QString, 6> textes;
    for (size_t i = 0; i < 6; ++i)
        textes[i] = QString::number(SeuilsNiveauxParDefaut[i]);
    return textes;
}

bool SeuilsSontParDefaut(const std::array<QString, 6>& Seuils)
{
    // Texts are compared, not numbers: a leading zero or a blank makes a threshold differ from its
    // default even if BornerSeuil would give the same value.
    return Seuils == TextesSeuilsParDefaut();
}

int ContexteAideOptionTab(bool DossiersSynthesesOuverts)
{
    return DossiersSynthesesOuverts ? 144 : 133;
}

} // namespace qv
