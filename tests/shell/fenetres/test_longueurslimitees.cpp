// Every edit box with a length limit judges it on the text it keeps: a name
// pasted with its accents decomposed (a letter and a combining mark, as some
// word processors and file names bring it) fits once composed, and keeps
// its tail; a text still too long is cut to the limit as before, and the
// box keeps its undo and says nothing of what it refuses, as its maximum
// length did.
#include "commun/fenetres/routessaisie.h"

#include "../../council/fenetres/vurorertest.h"

#include "council/fenetres/fmoptionsapprprof.h"
#include "platform/fenetres/filtrecp1252.h"
#include "shell/fenetres/fmelevesregr.h"
#include "shell/fenetres/fmmotdepasse.h"
#include "shell/fenetres/fmnvtabrecap.h"
#include "shell/fenetres/fmrecuptab.h"
#include "shell/fenetres/fmrenommer.h"
#include "tables/fenetres/fminsertexamen.h"
#include "tables/fenetres/fmoptiontab.h"
#include "tables/fenetres/grillestring.h"

#include <QLineEdit>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace qv;

namespace {

// A line edit's own maximum when none is set.
constexpr int kSansLimite = 32767;

class LongueursLimiteesTest : public qvtest::VurorerTest
{
protected:
    // Each limited box of Fenetre, by its name, with its limit; and for each
    // a finding where its limit is judged on anything but the kept text.
    static QMap<QString, int> Verifier(QWidget* Fenetre, QStringList& Constats)
    {
        QMap<QString, int> limites;
        const auto coller = qvtest::RoutesSaisie()[2].Saisir;
        for (QLineEdit* boite : Fenetre->findChildren<QLineEdit*>()) {
            const int limite = LongueurLimite(boite);
            if (limite >= kSansLimite || boite->isReadOnly())
                continue;
            const QString nom = boite->objectName().isEmpty() ? boite->parent()->objectName() : boite->objectName();
            limites.insert(nom, limite);
            const QString compose = QString(limite, QChar(0x00E9));
            QString decompose;
            for (int i = 0; i < limite; ++i)
                decompose += QStringLiteral("e\u0301");
            boite->clear();
            coller(boite, decompose);
            // A box may show its text in capitals.
            if (boite->text().compare(compose, Qt::CaseInsensitive) != 0)
                Constats.append(QStringLiteral("%1 (%2) : \"%3\"").arg(nom).arg(limite).arg(boite->text()));
            boite->clear();
            coller(boite, QString(limite + 3, QLatin1Char('x')));
            if (boite->text().compare(QString(limite, QLatin1Char('x')), Qt::CaseInsensitive) != 0)
                Constats.append(QStringLiteral("%1 (%2) trop long : \"%3\"").arg(nom).arg(limite).arg(boite->text()));
            // As its maximum length did: full, it takes nothing and says
            // nothing; a paste cut over a selection is taken back by Ctrl+Z.
            // (A password box's undo empties it, whatever its limit.)
            const QString plein(limite, QLatin1Char('a'));
            boite->setText(plein);
            QSignalSpy change(boite, &QLineEdit::textChanged);
            QApplication::clipboard()->setText(QStringLiteral("b"));
            qvtest::ToucheControle(boite, Qt::Key_V);
            if (change.count() != 0)
                Constats.append(QStringLiteral("%1 (%2) pleine : %3 changement(s)")
                                    .arg(nom)
                                    .arg(limite)
                                    .arg(change.count()));
            boite->setSelection(0, 1);
            QApplication::clipboard()->setText(QString(limite + 3, QLatin1Char('c')));
            qvtest::ToucheControle(boite, Qt::Key_V);
            qvtest::ToucheControle(boite, Qt::Key_Z);
            if (boite->echoMode() == QLineEdit::Normal
                && (boite->text() != plein || boite->selectedText() != QStringLiteral("a") || boite->isModified()))
                Constats.append(QStringLiteral("%1 (%2) annulation : \"%3\"").arg(nom).arg(limite).arg(boite->text()));
            boite->clear();
        }
        return limites;
    }
};

} // namespace

TEST_F(LongueursLimiteesTest, ChaqueBoiteLimiteeJugeSaLimiteSurLeTexteGarde)
{
    OuvrirSynthese(QStringLiteral("3A"));
    ASSERT_TRUE(fmTableau);
    QWidget* p = principale.get();
    // The students editor at the administrator's level, on a student.
    NiveauAcces = 2;
    principale->mnElevesRegrClick();
    auto* editeur = qobject_cast<TfmElevesRegr*>(principale->FenetreFille(QStringLiteral("fmElevesRegr")));
    ASSERT_TRUE(editeur);
    editeur->sgrListEleves->SetRow(1);
    editeur->sgrListElevesDblClick();

    std::vector<std::unique_ptr<QWidget>> fenetres;
    fenetres.emplace_back(new TfmoptionsApprProf(p, 1));
    fenetres.emplace_back(new TfmRenommer(p));
    fenetres.emplace_back(new TfmInsertExamen(p));
    fenetres.emplace_back(new TfmNvTabRecap(p));
    fenetres.emplace_back(new TfmMotDePasse(p));
    fenetres.emplace_back(new TfmRecupTab(p));
    fenetres.emplace_back(new TfmOptionTab(p));
    // The boxes each window is known to limit, and their limits.
    const std::vector<std::pair<QWidget*, QMap<QString, int>>> attendus = {
        {fenetres[0].get(), {{"edTitreApprProf", 50}}},
        {fenetres[1].get(), {{"edNouvNom", 25}}},
        {fenetres[2].get(), {{"edNomExamen", 20}}},
        {fenetres[3].get(), {{"edNomTabRecap", 24}}},
        {fenetres[4].get(), {{"Edit1", 8}, {"Edit2", 8}}},
        {fenetres[5].get(), {{"edTitre", 20}}},
        {fenetres[6].get(), {{"edTitre", 20}}},
        {fmTableau, {{"edTitre", 20}}},
        {editeur,
         {{"edNom", 25}, {"edPrenom", 25}, {"edDateNaiss", 10}, {"edClasse", 8}, {"edCodeGep", 5}, {"edOpt1", 6},
          {"edOpt6", 6}, {"cbSexe", 1}, {"edRgpment", 20}, {"edResp1_0", 25}, {"edResp1_2", 35}, {"edResp2_6", 20}}},
    };
    QStringList constats;
    for (const auto& [fenetre, limites] : attendus) {
        const QMap<QString, int> trouvees = Verifier(fenetre, constats);
        for (auto i = limites.cbegin(); i != limites.cend(); ++i)
            EXPECT_EQ(trouvees.value(i.key(), -1), i.value())
                << fenetre->objectName().toStdString() << " " << i.key().toStdString();
    }
    EXPECT_TRUE(constats.isEmpty()) << constats.join(QLatin1Char('\n')).toStdString();
}
