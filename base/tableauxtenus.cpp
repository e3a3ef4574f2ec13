/*
 * Finds the tables under given data-set folders that another copy of the program holds open, and
 * words the refusal shown for them. RefuserSiTableauxOuvertsAilleurs runs the search, builds the
 * reason, adds advice drawn from the holders' state and shows the warning. The search walks each
 * set recursively, tests its visible regular files for a holder and gives the held ones a readable
 * name. Those names come from the set's own lists, read by pointing the global CheminBase at that
 * set for a moment, then restoring it.
 */
#include "base/tableauxtenus.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "platform/boitemessage.h"
#include "platform/nomsfichiers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace qv {

namespace {

// Far deeper than a data set goes (set, Synth or Notes, Doss<n>, table).
constexpr int kProfondeurMaxJeu = 8;
// Tables named one by one in a refusal; the rest are counted.
constexpr int kTableauxTenusNommes = 10;

// The names the set's own lists give its folders and tables, read from
// the set's folder: its readers work on CheminBase and leave their counters
// behind, which belong to the base that is open.
class NomsDuJeu
{
public:
    // The final separator is added once here because jeu_ goes into CheminBase as it stands.
    explicit NomsDuJeu(const QString& Jeu)
        : jeu_(AvecSeparateurFinal(Jeu))
    {
    }

    // Looks the number up among the synthesis folders or, for a Notes folder, among the teachers,
    // whose id it is matched against. Empty when no entry matches or the list cannot be read.
    QString Dossier(bool Synthese, int32_t IdDossier)
    {
        return Lire([&] {
            if (Synthese) {
                ListeBase<TDossSynth> dossiers;
                LireFichierDossiersSynthese(dossiers);
                for (const auto& d : dossiers)
                    if (d && d->Id == IdDossier)
                        return d->Nom;
            } else {
                ListeBase<TProfesseur> professeurs;
                LireFichierProfesseurs(professeurs);
                for (const auto& p : professeurs)
                    if (p && p->Id == IdDossier)
                        return GetLibelleListeProfesseur(*p);
            }
            return QString();
        });
    }

    QString Tableau(bool Synthese, int32_t IdDossier, int32_t IdTableau)
    {
        return Lire([&] {
            ListeBase<TListTableaux> liste;
            QString erreur;
            // Neither the result nor the error text is used: a list that yields no match leaves
            // the name empty, and NommerTableauTenu then keeps the file's name.
            LireFichierListeTableaux(liste, Synthese, IdDossier, &erreur);
            for (const auto& t : liste)
                if (t && t->Id == IdTableau)
                    return t->Nom;
            return QString();
        });
    }

private:
    // Runs Lecture_ with CheminBase pointed at the set, then puts back the path and the three
    // counters. The restoring lines follow the catch-all, so they are reached after a success and
    // after an exception alike. Any further global that a reader called here changes must be saved
    // and restored in the same way.
    template <class Lecture> QString Lire(Lecture&& Lecture_)
    {
        const QString base = CheminBase;
        const int32_t tableaux = ProchainIdListeTableaux;
        const int32_t syntheses = ProchainIdDossSynth;
        const int32_t professeurs = ProchainIdProfesseur;
        CheminBase = jeu_;
        QString nom;
        try {
            nom = Lecture_();
        } catch (...) {
            // A list that cannot be read names nothing: the file's own name
            // serves.
        }
        CheminBase = base;
        ProchainIdListeTableaux = tableaux;
        ProchainIdDossSynth = syntheses;
        ProchainIdProfesseur = professeurs;
        return nom;
    }

    QString jeu_;
};

// Names the table file Fichier of the set Jeu from the set's lists where
// its place says what it is ("Synth/Doss1/Synth.4", "Notes/Doss2/tableau.1"),
// from its path otherwise.
TableauOuvertAilleurs NommerTableauTenu(const QString& Jeu, const QFileInfo& Fichier, const DetenteurTableau& Detenteur,
                                        NomsDuJeu& Noms)
{
    TableauOuvertAilleurs tenu;
    tenu.Detenteur = Detenteur;
    // The file name and relative path are set first, so each early return below still leaves a
    // usable answer.
    tenu.Tableau = Fichier.fileName();
    tenu.Dossier = QDir(Jeu).relativeFilePath(Fichier.absolutePath());

    // "Synth/Doss12" gives "Synth" and 12, in any letter case. The anchors turn away longer paths
    // such as "Copie/Synth/Doss12", and the optional minus sign admits negative ids.
    static const QRegularExpression dossier(
        QStringLiteral("^(synth|notes)/doss(-?\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tableau(
        QStringLiteral("^(synth|tableau)\\.(-?\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch d = dossier.match(tenu.Dossier);
    const QRegularExpressionMatch t = tableau.match(tenu.Tableau);
    if (!d.hasMatch() || !t.hasMatch())
        return tenu;
    const bool synthese = d.captured(1).compare(QStringLiteral("synth"), Qt::CaseInsensitive) == 0;
    // Folder and file must agree on the kind: a "tableau.1" found under "Synth/Doss1" keeps its
    // path names, since its number would otherwise be looked up in a list of the other kind.
    if (synthese != (t.captured(1).compare(QStringLiteral("synth"), Qt::CaseInsensitive) == 0))
        return tenu;
    const int32_t idDossier = d.captured(2).toInt();
    const QString nomDossier = Noms.Dossier(synthese, idDossier);
    const QString nomTableau = Noms.Tableau(synthese, idDossier, t.captured(2).toInt());
    // Each name is replaced on its own, so a table absent from its list is still shown with its
    // folder's caption.
    if (!nomDossier.isEmpty())
        tenu.Dossier = nomDossier;
    if (!nomTableau.isEmpty())
        tenu.Tableau = nomTableau;
    return tenu;
}

// Adds a folder's held files before entering its subfolders, both in name order. The first call
// passes depth 0, so levels 0 to 8 are searched and deeper ones are left out. Tenus is only
// appended to, which lets one vector gather several sets.
void ChercherTableauxTenus(const QString& Jeu, const QString& Dossier, int Profondeur, NomsDuJeu& Noms,
    std::vector<TableauOuvertAilleurs>& Tenus)
{
    if (Profondeur > kProfondeurMaxJeu)
        return;
    const QDir dossier(Dossier);
    // Regular files only (no link, no FIFO, no device), and not the hidden
    // ones: the program's temporary and lock files.
    for (const QFileInfo& fichier : dossier.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (const std::optional<DetenteurTableau> detenteur = DetenteurTableauTenu(fichier.filePath(), true))
            Tenus.push_back(NommerTableauTenu(Jeu, fichier, *detenteur, Noms));
    // Links to folders are left out, so the walk cannot leave the set through one or go round in a
    // loop.
    for (const QFileInfo& sous :
        dossier.entryInfoList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name))
        ChercherTableauxTenus(Jeu, sous.filePath(), Profondeur + 1, Noms, Tenus);
}

QString TexteTableauTenu(const TableauOuvertAilleurs& Tenu)
{
    return QStringLiteral("le tableau ") + Tenu.Tableau + QStringLiteral(" du dossier ") + Tenu.Dossier;
}

} // namespace

std::vector<TableauOuvertAilleurs> TableauxOuvertsAilleurs(const QStringList& Dossiers)
{
    std::vector<TableauOuvertAilleurs> tenus;
    for (const QString& dossier : Dossiers) {
        const QString jeu = ResoudreChemin(QDir::cleanPath(dossier));
        const QFileInfo info(jeu);
        if (!info.isDir() || info.isSymLink())
            continue;
        // One object per set, because it carries the path its lists are read from.
        NomsDuJeu noms(jeu);
        ChercherTableauxTenus(jeu, jeu, 0, noms, tenus);
    }
    return tenus;
}

// No table gives an empty text, one table a single sentence, several a heading and a line each.
// With 13 tables, nommes is 10: ten lines are written, then "et 3 autres.".
QString RaisonTableauxOuvertsAilleurs(const std::vector<TableauOuvertAilleurs>& Tableaux)
{
    if (Tableaux.empty())
        return {};
    if (Tableaux.size() == 1)
        return TexteTableauTenu(Tableaux.front())
            + QStringLiteral(" est ouvert dans une autre copie de Quarvelo")
            + TexteDetenteur(Tableaux.front().Detenteur) + QLatin1Char('.');
    QString texte = QStringLiteral("ces tableaux sont ouverts dans une autre copie de Quarvelo :");
    const int nommes = std::min(int(Tableaux.size()), kTableauxTenusNommes);
    // The lines end in " ;" except the last one named, where i + 1 equals nommes and a full stop
    // is put.
    for (int i = 0; i < nommes; ++i)
        texte += QLatin1Char('\n') + TexteTableauTenu(Tableaux[std::size_t(i)])
            + TexteDetenteur(Tableaux[std::size_t(i)].Detenteur)
            + (i + 1 < nommes ? QStringLiteral(" ;") : QStringLiteral("."));
    if (int(Tableaux.size()) > nommes)
        texte += QStringLiteral("\net ") + QString::number(int(Tableaux.size()) - nommes)
            + QStringLiteral(" autres.");
    return texte;
}

// True means refused, with the warning already shown, so the caller has only to stop. On false,
// *Raison is left untouched and carries no answer.
bool RefuserSiTableauxOuvertsAilleurs(const QStringList& Dossiers, const QString& Debut, QString* Raison)
{
    const std::vector<TableauOuvertAilleurs> tenus = TableauxOuvertsAilleurs(Dossiers);
    if (tenus.empty())
        return false;
    const QString raison = RaisonTableauxOuvertsAilleurs(tenus);
    // A copy killed through a view cannot be closed: the user is told when
    // its tables are let go.
    QString conseil;
    if (tenus.size() == 1) {
        conseil = QStringLiteral("Fermez ce tableau dans l'autre copie de Quarvelo, puis recommencez.");
        const QString liberation = TexteLiberation(tenus.front().Detenteur);
        if (!liberation.isEmpty())
            conseil += QLatin1Char(' ') + liberation;
    } else {
        conseil = QStringLiteral("Fermez-les là où ils sont ouverts, puis recommencez.");
        // Ancien takes precedence: a holder with both flags set counts as old only. The two
        // sentences can still appear together when the list mixes holders of both sorts.
        const auto rajeuni = [](const TableauOuvertAilleurs& t) { return t.Detenteur.Rajeuni && !t.Detenteur.Ancien; };
        const auto ancien = [](const TableauOuvertAilleurs& t) { return t.Detenteur.Ancien; };
        if (std::any_of(tenus.begin(), tenus.end(), rajeuni))
            conseil += QStringLiteral(" Ceux d'une copie qui n'est plus ouverte seront libérés une heure après son "
                                      "dernier signe de vie.");
        if (std::any_of(tenus.begin(), tenus.end(), ancien))
            conseil += QStringLiteral(" Ceux dont le dernier signe de vie date de plus d'une heure seront libérés "
                                      "à la prochaine ouverture de ce jeu de données.");
    }
    AfficherMessage(TypeMessage::Avertissement, Debut + raison + QLatin1Char('\n') + conseil);
    // Said again where the window ends, which has room for one table only.
    if (Raison)
        *Raison = tenus.size() == 1 ? raison
                                    : QString::number(tenus.size())
                                          + QStringLiteral(" tableaux de ce jeu de données sont ouverts dans une "
                                                           "autre copie de Quarvelo.");
    return true;
}

} // namespace qv
