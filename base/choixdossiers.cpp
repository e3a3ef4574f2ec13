/*
 * Lists the folders, makes one folder and one of its tables current, words the information texts
 * and checks a new table's name. The state is global: ChoisirDossier fills ListeTableaux and the
 * protection flags, and ChoisirTableau then looks its name up in that list, so the folder has to
 * be chosen first. The name check takes its folder number as an argument and does not depend on
 * the current folder.
 */
#include "base/choixdossiers.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/fluxenregistrement.h"
#include "platform/horloge.h"

namespace qv {

QStringList LireNomsDossiersSynthese(bool AvecBrevet)
{
    LireFichierDossiersSynthese(ListeDossSynth);
    QStringList noms;
    // The filter touches the returned names, not ListeDossSynth, which keeps the folder left out:
    // a position in the result is therefore no index into that list.
    for (const auto& dossier : ListeDossSynth)
        if (dossier && (AvecBrevet || !EstEgalSansAccents(dossier->Nom, kNomDossierBrevet)))
            noms.append(dossier->Nom);
    return noms;
}

QStringList LireNomsDossiersProfesseurs()
{
    LireFichierProfesseurs(ListeProfesseurs);
    QStringList noms;
    for (const auto& professeur : ListeProfesseurs)
        if (professeur)
            noms.append(GetLibelleListeProfesseur(*professeur));
    return noms;
}

std::shared_ptr<TListTableaux> NouveauTableauVide(bool Synthese)
{
    // The date is stored in OLE form because TexteDateEnregistrement converts it back from that
    // form.
    return std::make_shared<TListTableaux>(0, QString(),
                                           Synthese ? TypeTableau::SyntheseClasse : TypeTableau::Professeur, 0,
                                           false, DateHeureVersOle(Maintenant()));
}

ProtectionDossier ChoisirDossier(bool Synthese, const QString& Caption)
{
    int32_t id = 0;
    QString motDePasse;
    // A synthesis folder is found by its whole caption, a teacher by the name and first name cut
    // out of it. For a teacher motDePasse stays empty, and that is what GetProtectionDossier
    // receives below.
    if (Synthese) {
        id = GetIdDossierSyntheseParNom(Caption);
        motDePasse = GetMotDePasseDossierSynthese(id);
        DossSynthCourant = std::make_shared<TDossSynth>(id, Caption, motDePasse);
    } else {
        id = GetIdProfesseurParNom(ExtraireNomDossier(Caption), ExtrairePrenomDossier(Caption));
        ProfesseurCourant = ChercherProfesseurParId(id);
    }

    // The list of the folder chosen before must not pass for this one's.
    QString erreur;
    // A failed read with no text in erreur passes in silence. Reported or not, a failure does not
    // stop the choice: the folder stays current and its flags are still set.
    if (!LireFichierListeTableaux(ListeTableaux, Synthese, id, &erreur) && !erreur.isEmpty())
        SignalerErreur(MessageListeTableauxEndommagee(Caption), erreur);

    const ProtectionDossier protection = GetProtectionDossier(Synthese, motDePasse, NiveauAcces);
    DossierProtege = protection.Protege;
    DossierVerrouille = protection.Verrouille;
    return protection;
}

bool RefuserDossierVerrouille(bool DossierVerrouille, bool FenetreSyntheses, bool MotDePasse, TypeTableau Genre,
                              uint8_t Niveau, bool ConsultationProtegees)
{
    // The parameter DossierVerrouille hides the global of that name, so the answer rests on the
    // arguments alone. A locked folder with a password refuses a synthesis at Niveau 0; the same
    // call with Niveau 1, or with ConsultationProtegees true, lets it through.
    return DossierVerrouille && FenetreSyntheses && MotDePasse && EstTypeSynthese(Genre) && Niveau == 0
           && !ConsultationProtegees;
}

void ChoisirTableau(bool Synthese, const QString& Nom)
{
    std::shared_ptr<TListTableaux> entree = Nom.isEmpty() ? nullptr : ChercherTableauParNom(ListeTableaux, Nom);
    // TableauSelectionne is never null after this call, so its readers need no test for "no
    // table".
    TableauSelectionne = entree ? entree : NouveauTableauVide(Synthese);
}

QString TexteDateEnregistrement(bool Synthese, double DateModif)
{
    // An OLE date counts days from 30 December 1899, the fraction being the time of day: 45000.75
    // reads "15/03/2023 18:00".
    return (Synthese ? QStringLiteral("Enregistrée le ") : QStringLiteral("Enregistré le "))
           + OleVersDateHeure(DateModif).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

QString TexteNumeroTableau(const TListTableaux& Tableau)
{
    const QString debut = QStringLiteral("Le tableau ") + Tableau.Nom + QStringLiteral(" a le numéro ")
                          + QString::number(Tableau.Id);
    const QString id = QString::number(Tableau.RattachementId);
    // SurClasse decides whether RattachementId is looked up as a class or as a grouping; the
    // number alone does not tell.
    if (Tableau.SurClasse)
        return debut + QStringLiteral(". Il est basé sur la classe ") + GetCodeClasse(Tableau.RattachementId)
               + QStringLiteral(" (n° ") + id + QStringLiteral(").");
    return debut + QStringLiteral(". Il est basé sur le regroupement ") + GetNomRegroupement(Tableau.RattachementId)
           + QStringLiteral(" (n° ") + id + QStringLiteral(").");
}

QString TexteNumeroDossierCourant(bool Synthese)
{
    QString nom;
    // With no current folder the name stays empty and the sentence is still built.
    if (Synthese)
        nom = DossSynthCourant ? DossSynthCourant->Nom : QString();
    else if (ProfesseurCourant)
        nom = ProfesseurCourant->Nom + kSeparateurDossier + ProfesseurCourant->Prenom;
    return QStringLiteral("Le dossier ") + nom + QStringLiteral(" a le numéro ")
           + QString::number(GetNumeroDossierCourant(Synthese));
}

bool ValiderNomTableau(int Genre, int32_t NumDossier, const QString& Nom, bool Afficher, bool Synthese)
{
    // Must come before the test on spaces, since front() and back() need a non-empty string.
    if (Nom.isEmpty())
        return false;
    if (Nom.front() == QLatin1Char(' ') || Nom.back() == QLatin1Char(' ')) {
        if (Afficher)
            AfficherMessage(TypeMessage::Information,
                            QStringLiteral("Le nom ne doit pas commencer ou finir par un espace. "));
        return false;
    }
    QString refus;
    // The refusal is worded before the list is read, so an unknown Genre leaves here without any
    // reading or message.
    switch (Genre) {
    case 0: refus = QStringLiteral("Le tableau ") + Nom + QStringLiteral(" existe déjà..."); break;
    case 1: refus = QStringLiteral("La synthèse ") + Nom + QStringLiteral(" existe déjà..."); break;
    case 4: refus = QStringLiteral("Le tableau récapitulatif ") + Nom + QStringLiteral("* existe déjà..."); break;
    default: return false;
    }
    try {
        // A recap table is listed under its name and a star: that is the
        // name a second recap would take.
        const bool existe = ExisteNomTableau(Nom, NumDossier, Synthese)
                            || (Genre == 4 && ExisteNomTableau(Nom + QLatin1Char('*'), NumDossier, Synthese));
        // With Genre 4, "Bilan" is refused when either "Bilan" or "Bilan*" is listed; with the
        // other kinds only "Bilan" itself counts.
        if (!existe)
            return true;
    } catch (const ErreurFichierBase& e) {
        // A list that cannot be read cannot vouch for the name.
        SignalerErreur(QStringLiteral("Erreur pendant la lecture de la liste des tableaux du dossier : "), e.Texte(),
                       TypeMessage::Erreur, Afficher);
        return false;
    }
    if (Afficher)
        AfficherMessage(TypeMessage::Information, refus);
    return false;
}

} // namespace qv
