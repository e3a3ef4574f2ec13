#include "base/optionsbase.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/lignesparametres.h"
#include "platform/nomsfichiers.h"

namespace qv {

bool ModeModule = true;

namespace {

const QString kFichierOptions = QStringLiteral("qvoption.env");
const QString kFichierModule = QStringLiteral("module.env");

QString AvecBarreFinale(const QString& dossier)
{
    return dossier.endsWith(QLatin1Char('\\')) ? dossier : dossier + QLatin1Char('\\');
}

void ValeursFichierVide()
{
    TFichierOptions& o = Options;
    o.PeriodeBulletinParDefaut = 0;
    o.OptionReserve1 = 0;
    o.DossierPhotos = DossierProgrammeOptions() + QStringLiteral("Photos\\");
    o.CheminImportReserve.clear();
    o.FichierEmploiDuTemps = QStringLiteral("C:\\Program Files\\chronalde");
    o.FichierTexteEleves.clear();
    o.FichierBaseGep = QStringLiteral("A:\\");
    o.FichierLogicielAbsences = QStringLiteral("C:\\Program Files\\Pellagor");
    o.FichierAbsencesGep = QStringLiteral("A:\\");
    o.OptionReserve2 = QStringLiteral("-1");
    o.AnneeDebutBase = AnneeDebut;
    o.AnneeFinBase = AnneeFin;
}

void LireOptions(LecteurParametres& l)
{
    TFichierOptions& o = Options;
    if (l.Fin()) {
        ValeursFichierVide();
    } else {
        o.PeriodeBulletinParDefaut = l.Octet(0);
        o.OptionReserve1 = l.Entier(0);
        o.DossierPhotos = AvecBarreFinale(l.Brouille());
        o.CheminImportReserve = l.Brouille();
        o.FichierEmploiDuTemps = l.Brouille();
        o.FichierTexteEleves = l.Brouille();
        o.FichierBaseGep = l.Brouille();
        o.FichierLogicielAbsences = l.Brouille();
        o.FichierAbsencesGep = l.Brouille();
        o.OptionReserve2 = l.Ligne();
        if (o.OptionReserve2.isEmpty())
            o.OptionReserve2 = QStringLiteral("-1");
        o.MessageMiseAJourBase = l.Booleen();
        o.RefuserMiseAJourBase = l.Booleen();
        o.AnneeDebutBase = l.Brouille();
        o.AnneeFinBase = l.Brouille();
    }

    // Later groups were added by later versions; an older file stops before them.
    if (!l.Fin()) {
        o.SourceBaseEleves = l.Entier(0);
        o.OptionReserve4 = l.Entier(0);
        o.OptionReserve3 = l.Booleen();
    } else {
        o.SourceBaseEleves = 0;
        o.OptionReserve4 = 0;
        o.OptionReserve3 = false;
    }
    o.UtiliserCodeGep = l.Fin() ? true : l.Booleen();
    const QString programme = DossierProgrammeOptions();
    if (!l.Fin()) {
        o.DossierDonneesModule = l.Brouille();
        o.DossierSauvegardeModule = l.Brouille();
        o.DossierReserve1 = l.Brouille();
        o.DossierReserve2 = l.Brouille();
    } else {
        o.DossierDonneesModule = o.DossierSauvegardeModule = o.DossierReserve1 = o.DossierReserve2 = programme;
    }
    if (!l.Fin()) {
        o.DossierReserve3 = l.Brouille();
        o.DossierReserve4 = l.Brouille();
    } else {
        o.DossierReserve3 = o.DossierReserve4 = programme;
    }
}

} // namespace

bool LireOptionsBase(const QString& Dossier)
{
    const QString chemin = ResoudreChemin(CheminFichierParametres(Dossier, kFichierOptions));
    bool lu = false;
    if (!ExisteFichier(chemin)) {
        InitialiserParametresDefaut(0);
    } else {
        QStringList lignes;
        if (!LireFichierParametres(chemin, kFichierOptions, lignes))
            return false;
        LecteurParametres lecteur(std::move(lignes));
        LireOptions(lecteur);
        lu = true;
    }
    if (ModeModule)
        LireParametresModule(Dossier);
    return lu;
}

bool EnregistrerOptionsBase()
{
    const TFichierOptions& o = Options;
    EcrivainParametres e;
    e.Entier(o.PeriodeBulletinParDefaut);
    e.Entier(o.OptionReserve1);
    e.Brouille(o.DossierPhotos);
    e.Brouille(o.CheminImportReserve);
    e.Brouille(o.FichierEmploiDuTemps);
    e.Brouille(o.FichierTexteEleves);
    e.Brouille(o.FichierBaseGep);
    e.Brouille(o.FichierLogicielAbsences);
    e.Brouille(o.FichierAbsencesGep);
    e.Texte(o.OptionReserve2);
    e.Booleen(o.MessageMiseAJourBase);
    e.Booleen(o.RefuserMiseAJourBase);
    e.Brouille(o.AnneeDebutBase);
    e.Brouille(o.AnneeFinBase);
    e.Entier(o.SourceBaseEleves);
    e.Entier(o.OptionReserve4);
    e.Booleen(o.OptionReserve3);
    e.Booleen(o.UtiliserCodeGep);
    e.Brouille(o.DossierDonneesModule);
    e.Brouille(o.DossierSauvegardeModule);
    e.Brouille(o.DossierReserve1);
    e.Brouille(o.DossierReserve2);
    e.Brouille(o.DossierReserve3);
    e.Brouille(o.DossierReserve4);
    if (!EnregistrerFichierParametres(CheminFichierParametres(CheminBase, kFichierOptions), kFichierOptions,
                                      e.Lignes()))
        return false;
    return !ModeModule || EnregistrerParametresModule(CheminBase);
}

bool LireParametresModule(const QString& Dossier)
{
    const QString chemin = ResoudreChemin(CheminFichierParametres(Dossier, kFichierModule));
    if (!ExisteFichier(chemin))
        return false;
    QStringList lignes;
    if (!LireFichierParametres(chemin, kFichierModule, lignes))
        return false;
    LecteurParametres l(std::move(lignes));
    TFichierOptions& o = Options;
    if (!l.Fin())
        o.DossierPhotos = AvecBarreFinale(l.Brouille());
    const QString programme = DossierProgrammeOptions();
    o.DossierDonneesModule = l.Fin() ? programme : l.Brouille();
    o.DossierSauvegardeModule = l.Fin() ? programme : l.Brouille();
    return true;
}

bool EnregistrerParametresModule(const QString& Dossier)
{
    EcrivainParametres e;
    e.Brouille(Options.DossierPhotos);
    e.Brouille(Options.DossierDonneesModule);
    e.Brouille(Options.DossierSauvegardeModule);
    return EnregistrerFichierParametres(CheminFichierParametres(Dossier, kFichierModule), kFichierModule, e.Lignes());
}

} // namespace qv
