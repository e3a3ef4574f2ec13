#include "base/parametresgeneraux.h"

#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/lignesparametres.h"
#include "platform/nomsfichiers.h"

#include <functional>
#include <vector>

namespace qv {

namespace {

const QString kNomFichier = QStringLiteral("quarvelg.env");
// The file's name as its messages spell it.
const QString kTitreFichier = QStringLiteral("Quarvelg.env");
const QString kTahoma = QStringLiteral("Tahoma");
const QString kMsSansSerif = QStringLiteral("MS Sans Serif");
constexpr int kNombreLignes = 163;

// Bold and italic only: the file keeps no other style attribute.
int StylePolice(const QFont& police)
{
    return (police.bold() ? 1 : 0) + (police.italic() ? 2 : 0);
}

void DefinirStyle(QFont& police, int style)
{
    police.setBold(style & 1);
    police.setItalic(style & 2);
}

// A group of lines: read when the file has not ended before its first line,
// otherwise it and every later group take their defaults.
struct Groupe
{
    std::function<void(LecteurParametres&)> lire;
    std::function<void()> defaut;
};

std::vector<Groupe> GroupesFichier()
{
    TFichierOptions& o = Options;
    std::vector<Groupe> g;

    g.push_back({[&](LecteurParametres& l) {
                     o.MargeHaut = l.Entier(0);
                     o.MargeBas = l.Entier(0);
                     o.MargeGauche = l.Entier(0);
                     o.MargeDroite = l.Entier(0);
                 },
                 [&] { o.MargeHaut = o.MargeBas = o.MargeGauche = o.MargeDroite = 0; }});

    g.push_back({[&](LecteurParametres& l) { o.ImpressionGris = l.Booleen(); }, [&] { o.ImpressionGris = true; }});

    g.push_back({[&](LecteurParametres& l) {
                     o.Reserve1 = l.Booleen();
                     QString nom = l.Ligne();
                     if (nom == kMsSansSerif)
                         nom = kTahoma;
                     o.PoliceImpression.setFamily(nom);
                     // A size of 0 is no font size; the default stands in for it.
                     const uint8_t taille = l.Octet(8);
                     o.PoliceImpression.setPointSize(taille == 0 ? 8 : taille);
                     int32_t style = 0;
                     if (!LireEntierParametre(l.Ligne(), style))
                         style = 0;
                     if (style >= 0 && style <= 3)
                         DefinirStyle(o.PoliceImpression, style);
                 },
                 [&] {
                     o.Reserve1 = true;
                     o.PoliceImpression.setFamily(PoliceInstallee(kTahoma) ? kTahoma
                                                                           : QStringLiteral("Times New Roman"));
                     o.PoliceImpression.setPointSize(8);
                     DefinirStyle(o.PoliceImpression, 0);
                 }});

    g.push_back({[&](LecteurParametres& l) { o.CouleurOmbrage = l.Entier(Couleur(0xDDFFDD)); },
                 [&] { o.CouleurOmbrage = Couleur(0xDDFFDD); }});

    g.push_back({[&](LecteurParametres& l) {
                     o.CouleurTexteImpression = l.Entier(Couleur(0x484848));
                     o.TailleMaxAppr = l.Entier(8);
                     o.PortraitBilan = l.Booleen();
                     o.PortraitTableaux = l.Booleen();
                     o.PortraitListes = l.Booleen();
                     for (size_t i = 0; i < o.CouleursGrilles.size(); ++i)
                         o.CouleursGrilles[i] = l.Entier(CouleursParDefaut[i]);
                 },
                 [&] {
                     o.CouleurTexteImpression = Couleur(0x484848);
                     o.TailleMaxAppr = 8;
                     o.PortraitBilan = false;
                     o.PortraitTableaux = false;
                     o.PortraitListes = true;
                     std::copy_n(CouleursParDefaut.begin(), 16, o.CouleursGrilles.begin());
                 }});

    g.push_back({[&](LecteurParametres& l) {
                     o.FenetreDemarrage = l.Octet(0);
                     o.BarreStandard = l.Booleen();
                     o.BarreDossiers = l.Booleen();
                     o.BarreOutils = l.Booleen();
                     o.BarreGraphiques = l.Booleen();
                 },
                 [&] {
                     o.FenetreDemarrage = 0;
                     o.BarreStandard = o.BarreDossiers = o.BarreOutils = o.BarreGraphiques = true;
                 }});

    g.push_back({[&](LecteurParametres& l) {
                     for (size_t i = 0; i < o.CouleursGraphiques.size(); ++i)
                         o.CouleursGraphiques[i] = l.Entier(CouleursParDefaut[16 + i]);
                 },
                 [&] { std::copy_n(CouleursParDefaut.begin() + 16, 40, o.CouleursGraphiques.begin()); }});

    g.push_back({[&](LecteurParametres& l) { o.MotDePasseNiveau2 = l.Brouille(); },
                 [&] { o.MotDePasseNiveau2.clear(); }});
    g.push_back({[&](LecteurParametres& l) { o.MotDePasseNiveau0 = l.Brouille(); },
                 [&] { o.MotDePasseNiveau0.clear(); }});
    g.push_back({[&](LecteurParametres& l) { o.MotDePasseNiveau1 = l.Brouille(); },
                 [&] { o.MotDePasseNiveau1.clear(); }});

    // Main teachers always keep the council entry, whatever the file says.
    g.push_back({[&](LecteurParametres& l) {
                     l.Booleen();
                     o.SaisieSynthesesNiveau1 = true;
                     o.LibellesMatieres = l.Booleen();
                 },
                 [&] {
                     o.SaisieSynthesesNiveau1 = true;
                     o.LibellesMatieres = false;
                 }});

    g.push_back({[&](LecteurParametres& l) {
                     // An older file holds only the four digits of the version.
                     QString version = l.Brouille();
                     if (version.size() <= 4)
                         version += QStringLiteral("00");
                     int32_t numero = 0;
                     o.NumeroVersion = LireEntierParametre(version, numero) ? numero : 0;
                     o.CodeEcole = l.Brouille();
                 },
                 [] {}});

    g.push_back({[&](LecteurParametres& l) {
                     const QString colonnes = l.Ligne();
                     for (size_t k = 0; k < o.ColonnesListe.size(); ++k)
                         o.ColonnesListe[k] = qsizetype(k) < colonnes.size() && colonnes[k] == QLatin1Char('1');
                     o.NombreColonnesVides = std::min(l.Entier(0), 15);
                     o.NombreLignesVidesEntete = std::min(l.Entier(0), 10);
                     o.NombreLignesParPage = std::min(l.Entier(30), 40);
                     o.NumeroterColonnes = l.Booleen();
                     o.GriserLignes = l.Booleen();
                 },
                 [&] {
                     o.ColonnesListe.fill(false);
                     o.ColonnesListe[0] = o.ColonnesListe[1] = o.ColonnesListe[2] = true;
                     o.NombreColonnesVides = 0;
                     o.NombreLignesVidesEntete = 0;
                     o.NombreLignesParPage = 30;
                     o.NumeroterColonnes = false;
                     o.GriserLignes = true;
                 }});

    g.push_back({[&](LecteurParametres& l) {
                     o.TailleDisque = l.Entier(0);
                     o.AfficherLegende = l.Booleen();
                     o.AfficherPeriodes = l.Booleen();
                     o.GraphBarres = l.Booleen();
                     o.PortraitGraph = l.Booleen();
                     o.HachuresGraphiques = l.Booleen();
                     o.CouleurDisque() = l.Entier(CouleursParDefaut[54]);
                 },
                 [&] {
                     o.TailleDisque = 10;
                     o.AfficherLegende = o.AfficherPeriodes = o.GraphBarres = o.PortraitGraph = false;
                     o.HachuresGraphiques = true;
                     o.CouleurDisque() = CouleursParDefaut[54];
                 }});

    g.push_back({[&](LecteurParametres& l) {
                     o.InfoEnCours = l.Booleen();
                     o.BarreBases = l.Booleen();
                     o.GriserLignesEcran = l.Booleen();
                     o.InformationsObligatoires = l.Booleen();
                     o.Palette1 = l.Booleen();
                 },
                 [&] {
                     o.InfoEnCours = o.BarreBases = o.GriserLignesEcran = o.InformationsObligatoires = o.Palette1 =
                         true;
                 }});

    g.push_back({[&](LecteurParametres& l) { o.Reserve2 = l.Booleen(); }, [&] { o.Reserve2 = false; }});
    g.push_back({[&](LecteurParametres& l) { o.ProtegerDossiers = l.Booleen(); },
                 [&] { o.ProtegerDossiers = false; }});

    g.push_back({[&](LecteurParametres& l) {
                     o.SousMatieresBilan = l.Booleen();
                     o.SousMatieresGraphiques = l.Booleen();
                     o.CouleurColonneSpeciale() = l.Entier(CouleursParDefaut[55]);
                     o.CouleurEleveVurorer = l.Entier(CouleursParDefaut[56]);
                     o.CouleurClasseVurorer = l.Entier(CouleursParDefaut[57]);
                     o.TriAlphaClasse = l.Booleen();
                     o.RechercheSousVersion = l.Booleen();
                 },
                 [&] {
                     o.SousMatieresBilan = o.SousMatieresGraphiques = false;
                     o.CouleurColonneSpeciale() = CouleursParDefaut[55];
                     o.CouleurEleveVurorer = CouleursParDefaut[56];
                     o.CouleurClasseVurorer = CouleursParDefaut[57];
                     o.TriAlphaClasse = o.RechercheSousVersion = true;
                 }});

    g.push_back({[&](LecteurParametres& l) { o.SousMatieresTableaux = l.Booleen(); },
                 [&] { o.SousMatieresTableaux = true; }});

    g.push_back({[&](LecteurParametres& l) {
                     o.DemanderSauvegardeFermeture = l.Booleen();
                     o.CouleurElevesSupprimes = l.Entier(255);
                     o.ImprimerElevesSupprimes = l.Booleen();
                 },
                 [&] {
                     o.DemanderSauvegardeFermeture = true;
                     o.CouleurElevesSupprimes = 255;
                     o.ImprimerElevesSupprimes = false;
                 }});

    g.push_back({[&](LecteurParametres& l) {
                     o.TexteReserve2 = l.Brouille();
                     o.TexteReserve1 = l.Brouille();
                     o.TexteReserve3 = l.Brouille();
                     o.TexteReserve4 = l.Brouille();
                 },
                 [&] {
                     o.TexteReserve2.clear();
                     o.TexteReserve1.clear();
                     o.TexteReserve3.clear();
                     o.TexteReserve4 = QStringLiteral("110");
                 }});

    g.push_back({[&](LecteurParametres& l) { o.DateRentree = l.Brouille(); },
                 [&] { o.DateRentree = QStringLiteral("01/08/2004"); }});

    g.push_back({[&](LecteurParametres& l) {
                     o.NombreLignesPageAppr = l.Entier(30);
                     o.Reserve5 = l.Booleen();
                     o.Reserve6 = l.Booleen();
                     o.Reserve7 = l.Booleen();
                     o.Reserve8 = l.Booleen();
                     o.DrapeauConversion = l.Booleen();
                     o.Reserve9 = l.Booleen();
                     o.Reserve10 = l.Booleen();
                     o.TexteReserve5 = l.Brouille();
                     o.TexteReserve6 = l.Brouille();
                     o.TexteReserve7 = l.Brouille();
                     o.TexteReserve8 = l.Brouille();
                 },
                 [&] {
                     o.NombreLignesPageAppr = 30;
                     o.Reserve5 = true;
                     o.Reserve6 = false;
                     o.Reserve7 = true;
                     o.Reserve8 = false;
                     o.DrapeauConversion = false;
                     o.Reserve9 = true;
                     o.Reserve10 = false;
                     o.TexteReserve5.clear();
                     o.TexteReserve6.clear();
                     o.TexteReserve7 = QStringLiteral("25");
                     o.TexteReserve8.clear();
                 }});

    g.push_back({[&](LecteurParametres& l) {
                     o.PPOuvrirSynthesesOccupees = l.Booleen();
                     o.PPConsulterTableauxProteges = l.Booleen();
                     o.ProfConsulterTableauxProteges = l.Booleen();
                     o.ProfConsulterSynthesesProtegees = l.Booleen();
                     o.ProfImprimerSyntheses = l.Booleen();
                 },
                 [&] {
                     o.PPOuvrirSynthesesOccupees = o.PPConsulterTableauxProteges = o.ProfConsulterTableauxProteges =
                         o.ProfConsulterSynthesesProtegees = o.ProfImprimerSyntheses = true;
                 }});

    g.push_back({[&](LecteurParametres& l) {
                     o.Reserve11 = l.Booleen();
                     o.TexteReserve9 = l.Brouille();
                     o.TexteReserve10 = l.Brouille();
                     o.Reserve12 = l.Booleen();
                 },
                 [&] {
                     o.Reserve11 = false;
                     o.TexteReserve9.clear();
                     o.TexteReserve10.clear();
                     o.Reserve12 = true;
                 }});

    g.push_back({[&](LecteurParametres& l) { o.RangsDevoirs = l.Booleen(); }, [&] { o.RangsDevoirs = false; }});

    g.push_back({[&](LecteurParametres& l) {
                     o.Reserve3 = l.Booleen();
                     o.Reserve4 = l.Booleen();
                     o.NombreLignesPageBilan = l.Entier(30);
                     o.NombreLignesPageTableau = l.Entier(30);
                     o.DateVurorerAppr = l.Booleen();
                     o.ElevesDeleguesAppr = l.Booleen();
                     o.ParentsDeleguesAppr = l.Booleen();
                     o.ResponsableVieScolaireAppr = l.Booleen();
                     o.TitreApprProfesseurs = l.Brouille();
                     o.ModeMiseAJourAppr = l.Octet(0);
                     o.ConcatenerApprSousMatieres = l.Booleen();
                     o.RedoublementParametrable = l.Booleen();
                     o.ValeurConversion = l.Octet(0);
                 },
                 [&] {
                     o.Reserve3 = o.Reserve4 = false;
                     o.NombreLignesPageBilan = 30;
                     o.NombreLignesPageTableau = 30;
                     o.DateVurorerAppr = o.ElevesDeleguesAppr = o.ParentsDeleguesAppr = o.ResponsableVieScolaireAppr =
                         false;
                     o.TitreApprProfesseurs = QStringLiteral("Appréciations des professeurs - ");
                     o.ModeMiseAJourAppr = 1;
                     o.ConcatenerApprSousMatieres = false;
                     o.RedoublementParametrable = false;
                     o.ValeurConversion = 0;
                 }});

    g.push_back({[&](LecteurParametres& l) { o.PositionAdresseY = l.Entier(0); },
                 [&] { o.PositionAdresseY = 260; }});

    g.push_back({[&](LecteurParametres& l) {
                     o.NombreCopiesBulletins = l.Entier(1);
                     o.NombreCopiesReleves = l.Entier(1);
                 },
                 [&] { o.NombreCopiesBulletins = o.NombreCopiesReleves = 1; }});

    g.push_back({[&](LecteurParametres& l) {
                     o.CodeEleve2Actif = l.Booleen();
                     o.ChampCodeEleve2 = l.Brouille();
                 },
                 [&] {
                     o.CodeEleve2Actif = false;
                     o.ChampCodeEleve2.clear();
                 }});

    g.push_back({[&](LecteurParametres& l) {
                     o.RemplacerCivilite = l.Booleen();
                     o.CiviliteParDefaut = l.Brouille();
                     o.ControleAppreciations = l.Booleen();
                 },
                 [&] {
                     o.RemplacerCivilite = false;
                     o.CiviliteParDefaut = Civilites[3];
                     o.ControleAppreciations = true;
                 }});
    return g;
}

QStringList LignesFichier()
{
    TFichierOptions& o = Options;
    EcrivainParametres e;
    e.Entier(o.NiveauGris);
    e.Entier(o.MargeHaut);
    e.Entier(o.MargeBas);
    e.Entier(o.MargeGauche);
    e.Entier(o.MargeDroite);
    e.Booleen(o.ImpressionGris);
    e.Booleen(o.Reserve1);
    if (o.PoliceImpression.family() == kMsSansSerif)
        o.PoliceImpression.setFamily(kTahoma);
    e.Texte(o.PoliceImpression.family());
    e.Entier(o.PoliceImpression.pointSize() > 0 ? o.PoliceImpression.pointSize() : 8);
    e.Entier(StylePolice(o.PoliceImpression));
    e.Entier(o.CouleurOmbrage);
    e.Entier(o.CouleurTexteImpression);
    e.Entier(o.TailleMaxAppr);
    e.Booleen(o.PortraitBilan);
    e.Booleen(o.PortraitTableaux);
    e.Booleen(o.PortraitListes);
    for (TColor c : o.CouleursGrilles)
        e.Entier(c);
    e.Entier(o.FenetreDemarrage);
    e.Booleen(o.BarreStandard);
    e.Booleen(o.BarreDossiers);
    e.Booleen(o.BarreOutils);
    e.Booleen(o.BarreGraphiques);
    for (TColor c : o.CouleursGraphiques)
        e.Entier(c);
    e.Brouille(o.MotDePasseNiveau2);
    e.Brouille(o.MotDePasseNiveau0);
    e.Brouille(o.MotDePasseNiveau1);
    e.Booleen(o.SaisieSynthesesNiveau1);
    e.Booleen(o.LibellesMatieres);
    e.Brouille(QString::number(GetNumeroVersion()));
    e.Brouille(o.CodeEcole);
    QString colonnes;
    for (bool c : o.ColonnesListe)
        colonnes += c ? QLatin1Char('1') : QLatin1Char('0');
    e.Texte(colonnes);
    e.Entier(o.NombreColonnesVides);
    e.Entier(o.NombreLignesVidesEntete);
    e.Entier(o.NombreLignesParPage);
    e.Booleen(o.NumeroterColonnes);
    e.Booleen(o.GriserLignes);
    e.Entier(o.TailleDisque);
    e.Booleen(o.AfficherLegende);
    e.Booleen(o.AfficherPeriodes);
    e.Booleen(o.GraphBarres);
    e.Booleen(o.PortraitGraph);
    e.Booleen(o.HachuresGraphiques);
    e.Entier(o.CouleurDisque());
    e.Booleen(o.InfoEnCours);
    e.Booleen(o.BarreBases);
    e.Booleen(o.GriserLignesEcran);
    e.Booleen(o.InformationsObligatoires);
    e.Booleen(o.Palette1);
    e.Booleen(o.Reserve2);
    e.Booleen(o.ProtegerDossiers);
    e.Booleen(o.SousMatieresBilan);
    e.Booleen(o.SousMatieresGraphiques);
    e.Entier(o.CouleurColonneSpeciale());
    e.Entier(o.CouleurEleveVurorer);
    e.Entier(o.CouleurClasseVurorer);
    e.Booleen(o.TriAlphaClasse);
    e.Booleen(o.RechercheSousVersion);
    e.Booleen(o.SousMatieresTableaux);
    e.Booleen(o.DemanderSauvegardeFermeture);
    e.Entier(o.CouleurElevesSupprimes);
    e.Booleen(o.ImprimerElevesSupprimes);
    e.Brouille(o.TexteReserve2);
    e.Brouille(o.TexteReserve1);
    e.Brouille(o.TexteReserve3);
    e.Brouille(o.TexteReserve4);
    e.Brouille(o.DateRentree);
    e.Entier(o.NombreLignesPageAppr);
    e.Booleen(o.Reserve5);
    e.Booleen(o.Reserve6);
    e.Booleen(o.Reserve7);
    e.Booleen(o.Reserve8);
    e.Booleen(o.DrapeauConversion);
    e.Booleen(o.Reserve9);
    e.Booleen(o.Reserve10);
    e.Brouille(o.TexteReserve5);
    e.Brouille(o.TexteReserve6);
    e.Brouille(o.TexteReserve7);
    e.Brouille(o.TexteReserve8);
    e.Booleen(o.PPOuvrirSynthesesOccupees);
    e.Booleen(o.PPConsulterTableauxProteges);
    e.Booleen(o.ProfConsulterTableauxProteges);
    e.Booleen(o.ProfConsulterSynthesesProtegees);
    e.Booleen(o.ProfImprimerSyntheses);
    e.Booleen(o.Reserve11);
    e.Brouille(o.TexteReserve9);
    e.Brouille(o.TexteReserve10);
    e.Booleen(o.Reserve12);
    e.Booleen(o.RangsDevoirs);
    e.Booleen(o.Reserve3);
    e.Booleen(o.Reserve4);
    e.Entier(o.NombreLignesPageBilan);
    e.Entier(o.NombreLignesPageTableau);
    e.Booleen(o.DateVurorerAppr);
    e.Booleen(o.ElevesDeleguesAppr);
    e.Booleen(o.ParentsDeleguesAppr);
    e.Booleen(o.ResponsableVieScolaireAppr);
    e.Brouille(o.TitreApprProfesseurs);
    e.Entier(o.ModeMiseAJourAppr);
    e.Booleen(o.ConcatenerApprSousMatieres);
    e.Booleen(o.RedoublementParametrable);
    e.Entier(o.ValeurConversion);
    e.Entier(o.PositionAdresseY);
    e.Entier(o.NombreCopiesBulletins);
    e.Entier(o.NombreCopiesReleves);
    e.Booleen(o.CodeEleve2Actif);
    e.Brouille(o.ChampCodeEleve2);
    e.Booleen(o.RemplacerCivilite);
    e.Brouille(o.CiviliteParDefaut);
    e.Booleen(o.ControleAppreciations);
    Q_ASSERT(e.Lignes().size() == kNombreLignes);
    return e.Lignes();
}

} // namespace

bool LireParametresGeneraux(const QString& Dossier)
{
    const QString chemin = ResoudreChemin(CheminFichierParametres(Dossier, kNomFichier));
    if (!ExisteFichier(chemin)) {
        InitialiserParametresDefaut(1);
        return false;
    }
    QStringList lignes;
    if (!LireFichierParametres(chemin, kTitreFichier, lignes))
        return false;

    LecteurParametres lecteur(std::move(lignes));
    Options.NiveauGris = lecteur.Octet(1);
    const std::vector<Groupe> groupes = GroupesFichier();
    for (size_t i = 0; i < groupes.size(); ++i) {
        if (lecteur.Fin()) {
            for (size_t j = i; j < groupes.size(); ++j)
                groupes[j].defaut();
            break;
        }
        groupes[i].lire(lecteur);
    }
    return true;
}

bool EnregistrerParametresGeneraux()
{
    return EnregistrerFichierParametres(CheminParametres + kNomFichier, kTitreFichier, LignesFichier());
}

} // namespace qv
