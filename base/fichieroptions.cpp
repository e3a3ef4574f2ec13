/*
 * Holds the settings record shared by the program and the grid's working colours, which stay 0
 * until CalculerCouleursGrille derives them from that record. The defaults or stored settings must
 * therefore be in Options before the colours are computed, and the computation repeated after a
 * change.
 */
#include "base/fichieroptions.h"

#include "base/champsparametres.h"
#include "base/constantes.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/nomecole.h"
#include "base/optionsbase.h"
#include "base/parametresgeneraux.h"
#include "platform/nomsfichiers.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace qv {

TFichierOptions Options;

TColor CouleurGrilleNoms = 0;
TColor CouleurGrilleMoyenne = 0;
TColor CouleurGrilleNotes = 0;
TColor CouleurGrilleVert = 0;
TColor CouleurGrilleBleu = 0;
TColor CouleurGrilleCreme = 0;

bool PoliceInstallee(const QString& Nom)
{
    // Without a GUI application there is no font list to ask.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    return QFontDatabase::families().contains(Nom, Qt::CaseInsensitive);
}

QString DossierProgrammeOptions()
{
    return CheminVersWindows(AvecSeparateurFinal(DossierEcritureProgramme()));
}

// Genre picks one of two field tables, so giving defaults to both groups takes two calls.
void InitialiserParametresDefaut(uint8_t Genre)
{
    InstallerDefauts(Genre == 0 ? ChampsOptionsBase() : ChampsParametresGeneraux(), Options);
}

int32_t GetNumeroVersion()
{
    // Major, minor and build joined as texts: "1211" + "0" + "9".
    return (QStringLiteral("1211") + QStringLiteral("0") + QStringLiteral("9")).toInt();
}

void CalculerCouleursGrille(uint8_t Ecart, int32_t Genre, TColor Couleur)
{
    // Odd entries are the backgrounds of the (text, background) pairs: 5 belongs to student names,
    // 9 to marks, 13 to the student average.
    CouleurGrilleNoms = AssombrirCouleur(Options.CouleursGrilles[5], Ecart);
    CouleurGrilleMoyenne = AssombrirCouleur(Options.CouleursGrilles[13], Ecart);
    TColor notes = Options.CouleursGrilles[9];
    if (Genre == 1)
        notes = Couleur;
    else if (Genre == 2)
        notes = Options.CouleurColonneSpeciale();
    CouleurGrilleNotes = AssombrirCouleur(notes, Ecart);
    // The qv:: is needed because the parameter Couleur hides the function of that name.
    CouleurGrilleVert = AssombrirCouleur(qv::Couleur(0xB9FFB9), Ecart);
    CouleurGrilleBleu = AssombrirCouleur(qv::Couleur(0xFFDDDD), Ecart);
    CouleurGrilleCreme = AssombrirCouleur(qv::Couleur(0xEEF4FD), Ecart);
}

void GetPasArrondi(int32_t Code, double& Pas, uint8_t& Decimales)
{
    // Code 3 has no case of its own and gets 0.1 with one decimal.
    switch (Code) {
    case 0: Pas = 1.0; Decimales = 0; break;
    case 1: Pas = 0.5; Decimales = 1; break;
    case 2: Pas = 0.25; Decimales = 2; break;
    case 4: Pas = 0.01; Decimales = 2; break;
    default: Pas = 0.1; Decimales = 1; break;
    }
}

} // namespace qv
