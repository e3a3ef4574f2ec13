#pragma once
// What the school base and the grade tables ask of the shell's windows: the
// wait window, the refresh of the main menus and the balloon hints. The
// shell installs its implementation at start-up; until then (and in tests)
// nothing is shown, and the wait window only remembers the tables it was
// told had failed.
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QWidget;

namespace qv {

// The balloon windows a window has shown, so it can take them all down.
using ListeBulles = QList<QPointer<QObject>>;

// Where the photo window goes beside a window: 75 pixels below its top and
// right-aligned with it (the individual assessment), or against its right
// edge, tops level (the comment-entry windows).
enum class PlacePhoto { SousLeHaut, ContreLeBordDroit };

class IServicesFenetres
{
public:
    virtual ~IServicesFenetres() = default;

    // The wait window, shown without being modal in its short height.
    virtual void MontrerPatientez() {}
    virtual void CacherPatientez() {}
    virtual void DefinirTachePatientez(const QString& Texte) { Q_UNUSED(Texte); }
    virtual void DefinirDossierPatientez(const QString& Texte) { Q_UNUSED(Texte); }
    virtual void DefinirTableauPatientez(const QString& Texte) { Q_UNUSED(Texte); }
    // The counter line; some tasks empty and hide it.
    virtual void DefinirCompteurPatientez(const QString& Texte, bool Visible)
    {
        Q_UNUSED(Texte);
        Q_UNUSED(Visible);
    }
    virtual void DefinirJaugePatientez(int Maximum, int Progression)
    {
        Q_UNUSED(Maximum);
        Q_UNUSED(Progression);
    }
    // "Liste des tableaux non vérifiés": the first entry takes the tall height.
    virtual void AjouterNonVerifie(const QString& Texte) { nonVerifies_.append(Texte); }
    virtual QStringList NonVerifies() const { return nonVerifies_; }
    virtual void ViderNonVerifies() { nonVerifies_.clear(); }
    // Shows the window modally so the list can be read, once a task is done.
    virtual void MontrerPatientezModal() {}
    virtual void AutoriserFermeturePatientez(bool Autoriser) { Q_UNUSED(Autoriser); }

    // The main menus and tool buttons for each context.
    virtual void ActualiserMenusAccueil() {}
    virtual void ActualiserMenusDossiers() {}
    virtual void ActualiserMenusTableau() {}
    virtual void ActualiserMenusBases() {}
    // A base window closed: the menus of the windows still open (home when
    // none is left, else a folder window's, the table window's, or the
    // other base window's).
    virtual void ActualiserMenusFenetresRestantes() { ActualiserMenusAccueil(); }
    // The table window is open, holding TableauOuvert. Without a window: closed.
    virtual bool FenetreTableauOuverte() const { return false; }
    // The table window closed: the folder windows come back.
    virtual void TableauFerme() { ActualiserMenusDossiers(); }
    // The open table was saved: its window shows the new caption and
    // column count.
    virtual void TableauEnregistre() {}
    // A new table's name in the open teacher-folder window's table list,
    // else in the open synthesis-folder window's.
    virtual void AjouterNomTableauDossiers(const QString& Nom) { Q_UNUSED(Nom); }

    // The folder windows (synthesis folders with Synthese, else teacher
    // folders); at most one is open. Without a window: none.
    virtual bool FenetreDossiersExiste(bool Synthese) const
    {
        Q_UNUSED(Synthese);
        return false;
    }
    // That window's folder list: its captions, and the selected row (-1).
    virtual QStringList NomsDossiersFenetre(bool Synthese) const
    {
        Q_UNUSED(Synthese);
        return {};
    }
    virtual int IndexDossierFenetre(bool Synthese) const
    {
        Q_UNUSED(Synthese);
        return -1;
    }
    // The table list of the synthesis-folder window when it is open, else
    // of the teacher-folder window.
    virtual QStringList NomsTableauxDossiers() const { return {}; }
    // The open folder window refills its folder list, or chooses its
    // selected folder again (its table list read anew).
    virtual void RemplirDossiers() {}
    virtual void RechoisirDossier() {}
    // The folder windows are disabled while the table window is open.
    virtual void ActiverFenetresDossiers(bool Actif) { Q_UNUSED(Actif); }
    virtual bool FenetreDossiersActivee(bool Synthese) const
    {
        Q_UNUSED(Synthese);
        return false;
    }
    // Context 5 with a student's surname and first name: the report-card and
    // transcript preview items of an open class synthesis.
    virtual void ActualiserMenusImpression(int Contexte, const QString& A, const QString& B)
    {
        Q_UNUSED(Contexte);
        Q_UNUSED(A);
        Q_UNUSED(B);
    }

    // The table window's current student changed (his number, 0 for a row
    // without one): the photo window, while the photo command keeps it
    // open, shows that student.
    virtual void EleveCourantTableau(int32_t IdEleve) { Q_UNUSED(IdEleve); }

    // The photo command's state (the photo window follows the table window's
    // student while it is set), and the photo window itself: shown on the
    // student numbered IdEleve beside Fenetre, or closed. Without a window:
    // never shown.
    virtual bool PhotoAffichee() const { return false; }
    virtual void DefinirPhotoAffichee(bool Affichee) { Q_UNUSED(Affichee); }
    virtual void MontrerPhotoEleve(int32_t IdEleve, QWidget* Fenetre, PlacePhoto Place = PlacePhoto::SousLeHaut)
    {
        Q_UNUSED(IdEleve);
        Q_UNUSED(Fenetre);
        Q_UNUSED(Place);
    }
    virtual void FermerPhoto() {}

    // A main-window command (menu item or tool button) by its object name:
    // the table window switches its column commands through these. Without
    // a shell the states are only remembered; a command never set reads as
    // enabled.
    virtual void ActiverCommande(const QString& Nom, bool Actif) { commandes_[Nom] = Actif; }
    virtual bool CommandeActive(const QString& Nom) const { return commandes_.value(Nom, true); }
    // Runs a main-window command (menu item or tool button) by its object
    // name, as a click on it would: nothing when it is disabled or absent.
    virtual void ExecuterCommande(const QString& Nom) { Q_UNUSED(Nom); }
    // The main Edition menu's captions and states from the table window's
    // selection; with Popup, copied onto the table window's popup items.
    virtual void ActualiserMenuEdition(bool Popup) { Q_UNUSED(Popup); }
    // The chart options' "Couleurs...": the preferences window, created
    // when missing, on its "Graphiques" page, shown without waiting.
    virtual void MontrerPreferencesGraphiques() {}
    // The help topic last set, through the program's help file.
    virtual void AfficherAide() {}
    // How-to video Numero of the program's table, in the web browser.
    virtual void LancerVideo(int Numero) { Q_UNUSED(Numero); }
    // The help topic the help key opens.
    virtual void DefinirContexteAide(int Contexte) { contexteAide_ = Contexte; }
    virtual int ContexteAideCourant() const { return contexteAide_; }

    // A balloon next to Control; Direction 1..8 is the side and the tail's
    // direction, PointeX -1 puts the tail at the control's centre.
    virtual void AfficherBulle(QWidget* Control, int Direction, const QStringList& Lignes, QWidget* Proprietaire,
                               ListeBulles& Liste, bool Relatif, int X, int Y, int PointeX)
    {
        Q_UNUSED(Control);
        Q_UNUSED(Direction);
        Q_UNUSED(Lignes);
        Q_UNUSED(Proprietaire);
        Q_UNUSED(Liste);
        Q_UNUSED(Relatif);
        Q_UNUSED(X);
        Q_UNUSED(Y);
        Q_UNUSED(PointeX);
    }
    // Destroys every balloon of Liste and empties it; the list stays.
    virtual void EffacerBulles(ListeBulles& Liste);

    // What becomes of the lines of students who leave the base or their
    // class: false when the user cancels. ElevesSeulement keeps their lines,
    // starred; ReporterNotes carries their average into the new class's
    // tables (offered only while ChangementClasseNotes is set). Without a
    // window: the answer of an OK left untouched.
    virtual bool DemanderRepercussions(bool& ElevesSeulement, bool& ReporterNotes)
    {
        ElevesSeulement = true;
        ReporterNotes = false;
        return true;
    }

    // The chart options dialog, shown modally over Proprietaire (the print
    // dialog's "Options...", the charts window): true when its OK stored
    // the options. Without a window: false, nothing changed.
    virtual bool AfficherOptionsGraphiques(QWidget* Proprietaire)
    {
        Q_UNUSED(Proprietaire);
        return false;
    }
    // The charts window or the individual assessment has been created: the
    // print dialog then opens on the charts of the table window's student.
    virtual bool FenetreGraphiquesExiste() const { return false; }
    // The students editor, when it is open and usable (the main window's
    // check closes a half-edited student first): its grouping filter (empty
    // when none) and its current student's class. Without one: false.
    virtual bool EtatFenetreEleves(QString& Regroupement, QString& Classe)
    {
        Q_UNUSED(Regroupement);
        Q_UNUSED(Classe);
        return false;
    }
    // The print dialog with its chart button of kind TypeGraphe (1..8)
    // pressed, shown modally over Proprietaire. Without a window: nothing.
    virtual void ImprimerGraphique(int TypeGraphe, QWidget* Proprietaire)
    {
        Q_UNUSED(TypeGraphe);
        Q_UNUSED(Proprietaire);
    }

private:
    QStringList nonVerifies_;
    QMap<QString, bool> commandes_;
    int contexteAide_ = 0;
};

// Set once the print dialog has been created in this run: the preferences
// then open on their charts page.
extern bool DialogueImpressionCree;

// The installed services (a do-nothing set until one is installed).
IServicesFenetres& ServicesFenetres();
// Installs an implementation and returns the previous one.
std::unique_ptr<IServicesFenetres> InstallerServicesFenetres(std::unique_ptr<IServicesFenetres> Services);

} // namespace qv
