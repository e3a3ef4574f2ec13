// The council's prints of every class of the demonstration set, with its
// own council files and names: the council sheet of each tab in both
// orientations, and the views' charts ("Graphique et appréciation du
// professeur" for every subject, the opinions and the absences), through
// the layout check page by page.
#include "commun/absencestest.h"
#include "commun/basetest.h"
#include "commun/canevasenregistreur.h"
#include "commun/chevauchements.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/modele.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "council/donneesvurorer.h"
#include "council/feuilleconseil.h"
#include "council/globalesvurorer.h"
#include "council/graphes/graphesconseil.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "tables/cheminstableaux.h"
#include "tables/grilletableau.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

// The set is loaded through globals, so SetUp points them at a copy of the demonstration base, and
// Ouvrir then loads one class at a time for a test. The Garder members are bound to the globals
// that the tests change; being members, they are built before SetUp touches Options.
class ConseilDemoTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = 100;
        // ChargerBase takes no path, so CheminBase has to point at the copy before it is called.
        CheminBase = qvtest::CopierJeuDemo(dossier);
        ChargerBase();
        // The layout checks depend on text widths, so the print font is set by name.
        Options.PoliceImpression = QFont(QStringLiteral("DejaVu Sans"));
        classes_ = qvtest::ClassesDuJeu();
        // The tests loop over the classes, and with an empty list they would pass without having
        // printed anything.
        ASSERT_EQ(classes_.size(), 4u);
    }
    // The class's synthesis and its council file, as the council window
    // opens them; the names as its grid shows them.
    void Ouvrir(const TClasse& Classe, TGrilleTableau& T, TDonneesVurorer& Donnees, QStringList& Noms)
    {
        const int32_t d = GetIdDossierSyntheseClasse(ListeSynth, Classe.Id);
        // A failed ASSERT leaves just this helper, which is why it returns void and its callers
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(T.Ouvrir(GetNomDossierSynthese(d), GetNomTableau(GetIdTableauSyntheseClasse(ListeSynth, Classe.Id), d, true),
                             false, CheminBase, true));
        T.CalculerTout();
        QString chemin;
        ConstruireCheminTableau(CheminBase, T.NomDossier, T.NomTableau, chemin, FichierVurorer, true);
        // One test passes the global Vurorer for class after class. Without this, a class that has
        // no council file would keep the data of the class before it.
        Donnees.ViderDonneesVurorer();
        // Reading an absent council file throws ErreurFichierBase, so its presence is tested
        // first. A class without one goes on with the emptied data.
        if (QFileInfo(chemin).isFile())
            Donnees.LireFichierVurorer(chemin, 3, &T);
        Noms.clear();
        // There is one name per grid row. A row whose student is not found gets an empty name, so
        // that the later names stay on their rows.
        for (int l = 0; l < T.GetNombreLignesEleves(); ++l) {
            const auto e = ChercherEleveParId(ListeEleves, T.GetIdEleve(l));
            Noms << (e ? QString(e->Prenom) + QLatin1Char(' ') + QString(e->Nom) : QString());
        }
    }
    void Controler(const qvtest::TravailPdfEnregistre& Travail, const QString& Quoi)
    {
        // A print without pages has no overlaps either, so the page count is checked on its own.
        EXPECT_FALSE(Travail.Pages().empty()) << Quoi.toStdString();
        const auto constats = Travail.Chevauchements({QRect(), true, 1});
        EXPECT_TRUE(constats.empty()) << Quoi.toStdString() << "\n" << qvtest::TexteConstats(constats);
    }

    std::vector<std::shared_ptr<TClasse>> classes_;
    Garder<TFichierOptions> options_{Options};
    Garder<TTravailImpression*> imprimante_{Imprimante};
    Garder<TCanevas*> canevas_{CanevasImpression};
    Garder<bool> portrait_{OrientationPortrait};
    Garder<bool> annulee_{ImpressionAnnulee};
    Garder<TDonneesVurorer> vurorer_{Vurorer};
};

TEST_F(ConseilDemoTest, LaFeuilleDuConseilDeChaqueOngletDansLesDeuxOrientations)
{
    for (const auto& c : classes_) {
        TGrilleTableau t;
        TDonneesVurorer donnees;
        QStringList noms;
        ASSERT_NO_FATAL_FAILURE(Ouvrir(*c, t, donnees, noms));
        // QStringList::value gives an empty string when the class has fewer than two rows, where
        // an index would be out of range.
        const EnteteFeuilleConseil entete{QStringLiteral("16/12/2026"), QStringLiteral("M. GARNIER"),
                                          QStringLiteral("Mme ROUX"), QStringLiteral("M. LEROUX"), QString(),
                                          QString(noms.value(0)), QString(noms.value(1))};
        // The upper bound is included: after the tabs 0 to n - 1 of the normal periods comes tab
        // n, the year.
        for (int onglet = 0; onglet <= t.GetNombrePeriodesNormales(); ++onglet)
            for (const bool portrait : {true, false}) {
                // The cancel flag is a global that would pass from one print to the next.
                ImpressionAnnulee = false;
                qvtest::TravailPdfEnregistre travail(dossier.fichier("feuille.pdf"), 360, QPageSize::A4,
                                                     kMargesImprimanteUsuelle);
                travail.SetOrientation(portrait);
                ASSERT_TRUE(ImprimerFeuilleConseil(travail, t, donnees, onglet, entete, noms));
                Controler(travail, QStringLiteral("feuille du conseil de %1, onglet %2, %3")
                                       .arg(QString(c->Nom)).arg(onglet)
                                       .arg(portrait ? QStringLiteral("portrait") : QStringLiteral("paysage")));
            }
    }
}

// Every opinion label of each class's synthesis, given in turn to its
// students, prints whole in its column of the sheet, at the sheet's size,
// in both orientations: none is cut ("Encourageme…") or shrunk.
TEST_F(ConseilDemoTest, ChaqueLibelleDAvisDuJeuSImprimeEntierSurLaFeuille)
{
    // The number of codes for each kind of opinion, in the order ConvertirAvis numbers the kinds:
    // 0 synthesis, 1 exam, 2 orientation.
    constexpr int codes[3] = {5, 5, 4};
    for (const auto& c : classes_) {
        TGrilleTableau t;
        TDonneesVurorer donnees;
        QStringList noms;
        ASSERT_NO_FATAL_FAILURE(Ouvrir(*c, t, donnees, noms));
        const int onglet = 0;
        for (int l = 0; l < t.GetNombreLignesEleves(); ++l) {
            // The council's order may differ from the grid's, so the student is looked up by id
            // written as text. The result indexes the arrays below, hence the stop on a negative
            // one.
            const int s = donnees.ChercherEleveVurorer(QString::number(t.GetIdEleve(l)));
            ASSERT_GE(s, 0);
            // The remainder hands the codes out in turn: row 6 gets synthesis code 1 and
            // orientation code 2. It takes five rows for each label to appear at least once.
            donnees.AvisSynthese[std::size_t(s)][onglet] = uint8_t(l % codes[0]);
            donnees.AvisExamen[std::size_t(s)][onglet] = uint8_t(l % codes[1]);
            donnees.AvisOrientation[std::size_t(s)][onglet] = uint8_t(l % codes[2]);
            // The free orientation text is emptied, so that what prints for the orientation comes
            // from its code.
            donnees.TextesOrientation[std::size_t(s)][onglet].clear();
        }
        for (const bool portrait : {true, false}) {
            const QString cas = QString(c->Nom) + (portrait ? QStringLiteral(", portrait") : QStringLiteral(", paysage"));
            qvtest::TravailPdfEnregistre travail(dossier.fichier("avis.pdf"), 360, QPageSize::A4, kMargesImprimanteUsuelle);
            travail.SetOrientation(portrait);
            ASSERT_TRUE(ImprimerFeuilleConseil(travail, t, donnees, onglet, EnteteFeuilleConseil{}, noms));
            // The texts one to a line as drawn: a label split over its
            // cell's lines is its words over consecutive lines.
            QString flux;
            for (const auto& page : travail.Pages())
                for (const qvtest::Trace& x : page)
                    if (x.Genre == qvtest::Primitive::Texte)
                        flux += x.Texte + u'\n';
            for (int genre = 0; genre < 3; ++genre)
                for (int code = 0; code < codes[genre]; ++code) {
                    QString libelle;
                    t.ConvertirAvis(QString(), genre, code, true, libelle);
                    // The words are rejoined with "\s+", which also matches a line break: "Mise en
                    // garde" is found as "Mise en" followed by "garde". A cut word such as
                    // "Encourageme…" does not match, nor does a label followed by more text on its
                    // line.
                    QStringList mots = libelle.split(u' ', Qt::SkipEmptyParts);
                    // A label may hold characters that mean something in a pattern, such as a full
                    // stop, so each word is escaped before it is joined.
                    for (QString& m : mots)
                        m = QRegularExpression::escape(m);
                    const QRegularExpression entier(QStringLiteral("(^|\n)") + mots.join(QStringLiteral("\\s+"))
                                                    + QStringLiteral("\n"));
                    EXPECT_TRUE(flux.contains(entier)) << cas.toStdString() << ": «" << libelle.toStdString() << "»";
                }
            Controler(travail, QStringLiteral("avis de ") + cas);
            // The variable's value is put straight before "avis-", so a folder must be given with
            // its final slash. QFile::copy does not replace a file that already exists.
            if (qEnvironmentVariableIsSet("QV_PDF"))
                QFile::copy(dossier.fichier("avis.pdf"), qEnvironmentVariable("QV_PDF") + QStringLiteral("avis-%1-%2.pdf")
                                                             .arg(c->Id).arg(portrait ? "portrait" : "paysage"));
            // The next orientation and the next class print to this same name.
            QFile::remove(dossier.fichier("avis.pdf"));
        }
    }
}

// Each chart on its own page, as the views' "Imprimer" draws it.
TEST_F(ConseilDemoTest, LesGraphiquesDesVuesDuConseil)
{
    // The drawing is passed as a function because the page canvas does not exist until the print
    // has begun. The orientation is set in three places, the graph option, the global and the
    // print job, and the three must agree.
    const auto imprimer = [&](const QString& Quoi, bool Portrait, const std::function<void()>& Dessiner) {
        Options.PortraitGraph = Portrait;
        OrientationPortrait = Portrait;
        qvtest::TravailPdfEnregistre travail(dossier.fichier("vue.pdf"), 360, QPageSize::A4, kMargesImprimanteUsuelle);
        travail.SetOrientation(Portrait);
        // The job is a local of this function, so the global that points at it is cleared again
        // before the function returns.
        Imprimante = &travail;
        ASSERT_TRUE(travail.Commencer());
        CanevasImpression = travail.Canevas();
        InitialiserPage(false);
        Dessiner();
        // The canvas belongs to the running print, so the global lets go of it before the print
        // ends.
        CanevasImpression = nullptr;
        ASSERT_TRUE(travail.Terminer());
        Imprimante = nullptr;
        Controler(travail, Quoi + (Portrait ? QStringLiteral(", portrait") : QStringLiteral(", paysage")));
    };
    for (const auto& c : classes_) {
        TGrilleTableau t;
        QStringList noms;
        // The council data go into the global Vurorer and not a local, since the charts are not
        // given any council data as an argument.
        ASSERT_NO_FATAL_FAILURE(Ouvrir(*c, t, Vurorer, noms));
        // The set imports no absences: an absence file of its own, so the
        // absences chart draws its bars rather than its notice.
        qvtest::ImporterAbsencesFactices(t, QStringLiteral("absences.dat"));
        {
            // The screen version is drawn first, with a real size and false as last argument. It
            // shows that the invented absences were taken in: the chart has its title and not the
            // notice.
            qvtest::CanevasEnregistreur e;
            DessinerBilanAbsences(e.Image().size(), e, t, false);
            EXPECT_TRUE(e.Texte(QStringLiteral("Bilan des absences"))) << QString(c->Nom).toStdString();
            EXPECT_FALSE(e.Texte(QStringLiteral("Impossible d'afficher le bilan des absences")));
        }
        // The first two periods, then the index after the last normal period, the year.
        for (const int periode : {0, 1, t.GetNombrePeriodesNormales()})
            for (const bool portrait : {true, false})
                for (const bool legende : {true, false}) {
                    // Set before drawing, because the legend is read from the options and not
                    // passed to the charts.
                    Options.AfficherLegende = legende;
                    const QString cas = QStringLiteral("%1, période %2%3")
                                            .arg(QString(c->Nom)).arg(periode + 1)
                                            .arg(legende ? QStringLiteral(", légende") : QString());
                    t.SetPeriodeCourante(periode);
                    for (int matiere = 0; matiere < t.GetNombreColonnes(0, false); ++matiere)
                        imprimer(QStringLiteral("graphique et appréciation du professeur, %1, colonne %2").arg(cas).arg(matiere),
                                 portrait, [&] {
                                     // The function needs a variable to report into, but its
                                     // answer is not used: a subject without marks has to print
                                     // cleanly too.
                                     bool avecNotes = false;
                                     // The size is empty because the print version, asked for by
                                     // true, works on the page. CanevasImpression is read when the
                                     // function runs, after imprimer has set it; read earlier it
                                     // would be null.
                                     DessinerRepartitionNotesMatiere(QSize(), *CanevasImpression, t, avecNotes, true, matiere);
                                 });
                    for (int avis = 0; avis < 3; ++avis)
                        imprimer(QStringLiteral("bilan des avis %1, %2").arg(avis).arg(cas), portrait,
                                 [&] { DessinerBilanAvis(QSize(), *CanevasImpression, t, true, avis); });
                    imprimer(QStringLiteral("bilan des absences, %1").arg(cas), portrait,
                             [&] { DessinerBilanAbsences(QSize(), *CanevasImpression, t, true); });
                }
    }
}

} // namespace
