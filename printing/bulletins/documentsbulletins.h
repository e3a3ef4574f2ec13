#pragma once
// The documents the print dispatcher and the preview draw, as this program
// has them: the report card and the transcript of a student, the comments
// tables, the column print, and the grids of grade tables and student
// lists filled for the grid printers, and the charts of the print
// dialog's chart kind.
#include "printing/bulletins/lancementimpression.h"

namespace qv {

class TDocumentsBulletins : public IDocumentsImpression
{
public:
    void ImprimerBulletinEleve(const TEleve* Eleve, int LigneEleve, int Page, int Periode, int Responsable,
                               bool Apercu) override;
    void ImprimerReleveEleve(const TEleve* Eleve, int LigneEleve, bool MoitieHaute, int Responsable,
                             bool Apercu) override;
    void ImprimerTableauAppreciations(const QString& Dossier, const QString& Tableau, int Page, int DernierePage,
                                      int Periode, int Type, bool Apercu) override;
    void ImprimerTableauParColonnes(const QString& Dossier, const QString& Tableau, int Pages) override;
    int RemplirGrilleTableau(int Type, int Periode) override;
    void RemplirListeEleves(bool Classe, int32_t Id) override;
    bool VerifierDonneesGraphe(int TypeGraphique, int LigneEleve, int Periode) override;
    QString GetTitreGraphe(int TypeGraphique, const QString& Nom, const QString& Prenom) override;
    void ImprimerGraphe(int TypeGraphique, int LigneEleve, const QString& Titre, TGrilleTableau& Tableau) override;
};

// Installs TDocumentsBulletins as the dispatcher's documents.
void InstallerDocumentsBulletins();

} // namespace qv
