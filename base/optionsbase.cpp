/*
 * Reads and writes the two parameter files of a data set by running tables of field descriptions
 * over the global Options. The same table serves reading and writing, so the order of its entries
 * is the file format. The options file is read first and the module file second, and the folders
 * they share end up as the module file gives them. Saving puts both writes in one group, confirmed
 * at the end.
 */
#include "base/optionsbase.h"

#include "base/champsparametres.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/lignesparametres.h"
#include "base/outils.h"
#include "platform/groupeecritures.h"
#include "platform/nomsfichiers.h"

namespace qv {

bool ModeModule = true;

namespace {

const QString kFichierOptions = QStringLiteral("qvoption.env");
const QString kFichierModule = QStringLiteral("module.env");

QString AvecBarreFinale(const QString& dossier)
{
    // The '\' is added only when missing, so reading and saving again does not lengthen the path.
    return dossier.endsWith(QLatin1Char('\\')) ? dossier : dossier + QLatin1Char('\\');
}

using O = TFichierOptions;

// A folder read with the final '\' it is always used with.
ChampParametres ChampDossier(QString O::*Membre, std::optional<QString> Defaut, std::optional<QString> DefautAncien,
                             bool DebutGroupe = false)
{
    // Only the reading is replaced. Defaults and writing stay as ChampBrouille made them, so a
    // default passed here must already end with '\'.
    ChampParametres champ = ChampBrouille(Membre, std::move(Defaut), std::move(DefautAncien), DebutGroupe);
    champ.Lire = [Membre](O& o, LecteurParametres& l) { o.*Membre = AvecBarreFinale(l.Brouille()); };
    return champ;
}

// The options file's lines, in order. Its first group's old defaults are
// those of an empty file.
ChampsParametres ChampsOptions()
{
    // The folder is joined directly to "photos\" below, so it has to end with its own separator.
    // The table is rebuilt at each call and takes the program folder and school year of that
    // moment.
    const QString programme = DossierProgrammeOptions();
    // An empty line reads as "-1", the value the last two functions also set, so the field is not
    // left empty after a read.
    ChampParametres optionReserve2{[](O& o, LecteurParametres& l) {
                                       o.OptionReserve2 = l.Ligne();
                                       if (o.OptionReserve2.isEmpty())
                                           o.OptionReserve2 = QStringLiteral("-1");
                                   },
                                   [](O& o, EcrivainParametres& e) { e.Texte(o.OptionReserve2); },
                                   [](O& o) { o.OptionReserve2 = QStringLiteral("-1"); },
                                   [](O& o) { o.OptionReserve2 = QStringLiteral("-1"); }};
    // An entry's place is its line in the file: adding, removing or moving one shifts those after
    // it for files already written. Where two defaults are given, the current one comes first and
    // the old one second, and they can differ, as "photos\" and "Photos\" do.
    return {
        ChampOctet(&O::PeriodeBulletinParDefaut, 0, 0, 0, NouveauGroupe),
        ChampEntier(&O::OptionReserve1, 0, 0, 0),
        ChampDossier(&O::DossierPhotos, programme + QStringLiteral("photos\\"), programme + QStringLiteral("Photos\\")),
        ChampBrouille(&O::CheminImportReserve, QString(), QString()),
        ChampBrouille(&O::FichierEmploiDuTemps, QStringLiteral("C:\\Program Files\\Chronalde\\initial.chw"),
                      QStringLiteral("C:\\Program Files\\chronalde")),
        ChampBrouille(&O::FichierTexteEleves, QString(), QString()),
        ChampBrouille(&O::FichierBaseGep, QStringLiteral("A:\\f_ele.dbf"), QStringLiteral("A:\\")),
        ChampBrouille(&O::FichierLogicielAbsences, QStringLiteral("C:\\Program Files\\Pellagor\\pellagor.env"),
                      QStringLiteral("C:\\Program Files\\Pellagor")),
        ChampBrouille(&O::FichierAbsencesGep, QStringLiteral("A:\\f_eabs.dbf"), QStringLiteral("A:\\")),
        optionReserve2,
        ChampBooleen(&O::MessageMiseAJourBase, true, Inchange),
        ChampBooleen(&O::RefuserMiseAJourBase, false, Inchange),
        ChampBrouille(&O::AnneeDebutBase, AnneeDebut, AnneeDebut),
        ChampBrouille(&O::AnneeFinBase, AnneeFin, AnneeFin),
        ChampEntier(&O::SourceBaseEleves, 0, 0, 0, NouveauGroupe),
        ChampEntier(&O::OptionReserve4, 0, 0, 0),
        ChampBooleen(&O::OptionReserve3, false, false),
        ChampBooleen(&O::UtiliserCodeGep, true, true, NouveauGroupe),
        ChampBrouille(&O::DossierDonneesModule, programme, programme, NouveauGroupe),
        ChampBrouille(&O::DossierSauvegardeModule, programme, programme),
        ChampBrouille(&O::DossierReserve1, programme, programme),
        ChampBrouille(&O::DossierReserve2, programme, programme),
        ChampBrouille(&O::DossierReserve3, programme, programme, NouveauGroupe),
        ChampBrouille(&O::DossierReserve4, programme, programme),
    };
}

// The module file's lines: a line it lacks leaves the photo folder as the
// options file gave it and puts the module folders in the program's folder.
ChampsParametres ChampsModule()
{
    const QString programme = DossierProgrammeOptions();
    // These three members also have lines in the options file, so a value read here replaces the
    // one just read from there.
    return {
        ChampDossier(&O::DossierPhotos, Inchange, Inchange, NouveauGroupe),
        ChampBrouille(&O::DossierDonneesModule, Inchange, programme, NouveauGroupe),
        ChampBrouille(&O::DossierSauvegardeModule, Inchange, programme, NouveauGroupe),
    };
}

} // namespace

ChampsParametres ChampsOptionsBase()
{
    return ChampsOptions();
}

bool LireOptionsBase(const QString& Dossier)
{
    const QString chemin = ResoudreChemin(CheminFichierParametres(Dossier, kFichierOptions));
    bool lu = false;
    // A missing file is no failure: the defaults go in and the module file is still read below. A
    // file that exists but cannot be read returns at once, before Options or the module file is
    // touched.
    if (!ExisteFichier(chemin)) {
        InitialiserParametresDefaut(0);
    } else {
        QStringList lignes;
        if (!LireFichierParametres(chemin, kFichierOptions, lignes))
            return false;
        LecteurParametres lecteur(std::move(lignes));
        LireChamps(ChampsOptions(), Options, lecteur);
        lu = true;
    }
    // The module file's result is dropped on purpose of the answer, which tells only whether the
    // options file was read.
    if (ModeModule)
        LireParametresModule(Dossier);
    return lu;
}

bool ExisteOptionsBase(const QString& Dossier)
{
    return ExisteFichier(CheminFichierParametres(Dossier, kFichierOptions));
}

bool EnregistrerOptionsBase()
{
    // The module file goes with the options file: both or neither.
    TGroupeEcritures groupe(CheminBase);
    // The group above is opened before the first write, so that both files belong to it until
    // Valider.
    EcrivainParametres e;
    EcrireChamps(ChampsOptions(), Options, e);
    const QString chemin = CheminFichierParametres(CheminBase, kFichierOptions);
    // This return and the next leave without Valider, so the group is never confirmed. They show
    // no message, unlike the failure of Valider, which is reported below.
    if (!EnregistrerFichierParametres(chemin, kFichierOptions, e.Lignes()))
        return false;
    if (ModeModule && !EnregistrerParametresModule(CheminBase))
        return false;
    QString erreur;
    if (groupe.Valider(&erreur))
        return true;
    SignalerErreur(QStringLiteral("Erreur dans l'enregistrement du fichier ") + kFichierOptions
                       + QStringLiteral(" :  (") + ResoudreChemin(chemin) + QStringLiteral(") "),
                   erreur);
    return false;
}

bool LireParametresModule(const QString& Dossier)
{
    const QString chemin = ResoudreChemin(CheminFichierParametres(Dossier, kFichierModule));
    // A missing file is not reported. PreparerEtapeSource relies on the false answer to fall back
    // on the program's folder.
    if (!ExisteFichier(chemin))
        return false;
    QStringList lignes;
    if (!LireFichierParametres(chemin, kFichierModule, lignes))
        return false;
    LecteurParametres lecteur(std::move(lignes));
    LireChamps(ChampsModule(), Options, lecteur);
    return true;
}

bool EnregistrerParametresModule(const QString& Dossier)
{
    // Runs inside the group of EnregistrerOptionsBase, but also alone from RetenirDossierArchives.
    // In both cases it writes all three module fields from Options, not just the one that changed.
    EcrivainParametres e;
    EcrireChamps(ChampsModule(), Options, e);
    return EnregistrerFichierParametres(CheminFichierParametres(Dossier, kFichierModule), kFichierModule, e.Lignes());
}

} // namespace qv
