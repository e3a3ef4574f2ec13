#include "council/transfertvurorer.h"

#include "base/fichiereleves.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "council/donneesvurorer.h"
#include "platform/boitemessage.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/servicesconseil.h"

#include <QFileInfo>

#include <array>
#include <memory>

namespace qv {

namespace {

constexpr int kColonnes = TDonneesVurorer::NombreColonnesEleves;

uint8_t CodeStocke(int Code)
{
    return Code == -1 ? TDonneesVurorer::CodeVide : static_cast<uint8_t>(Code);
}

class TServicesVurorer final : public IServicesConseil
{
public:
    void TransfererVurorerEleve(TGrilleTableau& Tableau, int IdEleve, int IdTableau, int IdDossier) override
    {
        // The file that failed, by its path: the source's or the
        // destination's council, in whichever folder holds it.
        QString fichier;
        try {
            qv::TransfererVurorerEleve(Tableau, IdEleve, IdDossier, IdTableau, &fichier);
        } catch (const ErreurFichierBase& erreur) {
            if (fichier.isEmpty())
                fichier = QStringLiteral("vurorer.") + QString::number(IdTableau);
            SignalerErreur(QStringLiteral("Erreur lors de la copie des avis du vurorer de classe (") + fichier
                               + QStringLiteral(")  : "),
                           erreur.Texte());
        }
    }
};

// The council keeps at most 200 students: the one who would be the 201st
// comes without his opinions, and the user is told so.
QString MessageVurorerComplet(int IdEleve, const QString& Synthese)
{
    const auto eleve = ChercherEleveParId(ListeEleves, IdEleve);
    const QString nom = eleve ? QString(eleve->Nom) + QLatin1Char(' ') + QString(eleve->Prenom)
                              : QString::number(IdEleve);
    return QStringLiteral("Les avis du vurorer de classe de l'élève ") + nom
           + QStringLiteral(" n'ont pas été copiés dans la synthèse ") + Synthese
           + QStringLiteral(", dont le vurorer de classe compte déjà ")
           + QString::number(TDonneesVurorer::NombreMaxEleves) + QStringLiteral(" élèves.");
}

} // namespace

void TransfererVurorerEleve(TGrilleTableau& Tableau, int IdEleve, int IdDossier, int IdTableau, QString* Fichier)
{
    QString source;
    ConstruireCheminTableau(CheminBase, Tableau.NomDossier, Tableau.NomTableau, source, FichierVurorer, true);
    if (!EstCheminTableauConnu(source) || !QFileInfo(source).isFile())
        return;
    QString aucun;
    QString& fichier = Fichier ? *Fichier : aucun;
    fichier = source;

    // A set of its own: the council open in a window stays as the user left it.
    auto donnees = std::make_unique<TDonneesVurorer>();
    std::array<int, kColonnes> orientations{};
    std::array<int, kColonnes> examens{};
    std::array<int, kColonnes> syntheses{};
    std::array<QString, kColonnes> textes;
    for (int c = 0; c < kColonnes; ++c)
        donnees->LireAvisEleve(c == 0, Tableau, IdEleve, c, orientations[c], examens[c], syntheses[c], textes[c]);

    donnees->ViderDonneesVurorer();
    QString cible;
    ConstruireCheminTableau(CheminBase, GetNomDossierSynthese(IdDossier), GetNomTableau(IdTableau, IdDossier, true),
                            cible, FichierVurorer, true);
    if (!EstCheminTableauConnu(cible))
        return;
    fichier = cible;
    if (QFileInfo(cible).isFile())
        donnees->LireFichierVurorer(cible, 1);

    // A student coming back keeps one entry, the one he brings: a second
    // entry would be dropped for the stale first one when the council is
    // next matched with its synthesis.
    const QString cle = QString::number(IdEleve);
    int i = donnees->ChercherEleveVurorer(cle);
    if (i < 0) {
        if (donnees->NombreElevesVurorer >= TDonneesVurorer::NombreMaxEleves) {
            AfficherMessage(TypeMessage::Avertissement,
                            MessageVurorerComplet(IdEleve, GetNomTableau(IdTableau, IdDossier, true)));
            return;
        }
        i = donnees->NombreElevesVurorer++;
    }
    donnees->ClesElevesVurorer[i] = cle;
    donnees->SecondesLignesVurorer[i].clear();
    for (int c = 0; c < kColonnes; ++c) {
        donnees->AvisOrientation[i][c] = CodeStocke(orientations[c]);
        donnees->AvisExamen[i][c] = CodeStocke(examens[c]);
        donnees->AvisSynthese[i][c] = CodeStocke(syntheses[c]);
        donnees->TextesOrientation[i][c] = textes[c];
        donnees->ObservationsVurorer[i][c].clear();
        donnees->ComportementsVurorer[i][c].clear();
    }
    donnees->EnregistrerFichierVurorer(cible, false);
}

void InstallerServicesVurorer()
{
    InstallerServicesConseil(std::make_unique<TServicesVurorer>());
}

} // namespace qv
