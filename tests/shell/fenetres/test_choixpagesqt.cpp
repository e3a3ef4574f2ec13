// The page questions of chart and grid prints: the program's own dialog on
// the printer chosen in the set-up, never the system's print dialog, whose
// printer list would let a run print elsewhere; cancelling it answers no.
#include "shell/fenetres/choixpagesqt.h"
#include "shell/fenetres/plagepagesqt.h"

#include "commun/attentes.h"
#include "commun/gardes.h"

#include "printing/fenetres/choiximprimante.h"
#include "printing/fenetres/dlgplagepages.h"
#include "printing/fenetres/travailimprimante.h"
#include "printing/pageimpression.h"

#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Answers the next page question: the range typed (none: all pages), then
// OK or Annuler; what it offered is kept.
struct Reponse
{
    bool Accepter = true;
    // Closed by its title bar rather than by "Annuler".
    bool Croix = false;
    int De = 0, A = 0;
    bool Vu = false;
    int Min = 0, Max = 0;
    QString Imprimante;
};

void Repondre(Reponse& R)
{
    qvtest::PlusTard([&R] {
        QWidget* modale = QApplication::activeModalWidget();
        EXPECT_EQ(qobject_cast<QPrintDialog*>(modale), nullptr);
        auto* d = qobject_cast<TDlgPlagePages*>(modale);
        if (!d) {
            // Whatever showed is dismissed, so the run does not wait on it.
            if (modale)
                QMetaObject::invokeMethod(modale, "reject");
            ADD_FAILURE() << "the page question is not the program's own";
            return;
        }
        R.Vu = true;
        R.Min = d->edDe->minimum();
        R.Max = d->edA->maximum();
        R.Imprimante = d->lbImprimante->text();
        EXPECT_TRUE(d->rbToutes->isChecked());
        if (R.De > 0) {
            d->edDe->setValue(R.De);
            d->edA->setValue(R.A);
        }
        const QByteArray image = qgetenv("QV_PNG_GRAPHES");
        if (!image.isEmpty())
            d->grab().save(QString::fromLocal8Bit(image) + QStringLiteral("/dialoguepages.png"));
        if (!R.Accepter && R.Croix)
            d->close();
        else
            (R.Accepter ? d->btnOK : d->btnAnnuler)->click();
    });
}

TEST(ChoixPagesImpressionQt, LaPage1SurLImprimanteChoisie)
{
    for (const bool accepter : {false, true}) {
        Reponse r;
        r.Accepter = accepter;
        Repondre(r);
        int de = 0, a = 0;
        ChoixPagesImpressionQt choix;
        EXPECT_EQ(choix.Demander(de, a), accepter);
        EXPECT_TRUE(r.Vu);
        EXPECT_EQ(r.Min, 1);
        EXPECT_EQ(r.Max, 1);
        EXPECT_EQ(r.Imprimante, QStringLiteral("Imprimante : ") + ImprimanteChoisie());
        EXPECT_EQ(de, accepter ? 1 : 0);
    }
}

// On a system printer the grid's range is asked, bounds typed in either
// order; on "Fichier PDF" every page goes to the file unasked.
TEST(PlagePagesImpressionQt, LaPlageSurLImprimanteSeulement)
{
    qvtest::Garder<TTravailImpression*> imprimante(Imprimante);
    TTravailImprimante travail;
    Imprimante = &travail;
    const struct {
        bool Accepter;
        int De, A;
        int AttenduDe, AttenduA;
        bool Croix = false;
    } cas[] = {
        {true, 0, 0, 1, 4},
        {true, 2, 3, 2, 3},
        {true, 4, 2, 2, 4},
        {false, 0, 0, 0, 0},
        {false, 0, 0, 0, 0, true},
    };
    for (const auto& c : cas) {
        Reponse r;
        r.Accepter = c.Accepter;
        r.Croix = c.Croix;
        r.De = c.De;
        r.A = c.A;
        Repondre(r);
        int de = 0, a = 0;
        EXPECT_EQ(PlagePagesImpressionQt().Demander(1, 4, de, a), c.Accepter);
        EXPECT_TRUE(r.Vu);
        EXPECT_EQ(r.Max, 4);
        EXPECT_EQ(de, c.AttenduDe);
        EXPECT_EQ(a, c.AttenduA);
    }
    Imprimante = nullptr;
    int de = 0, a = 0;
    EXPECT_TRUE(PlagePagesImpressionQt().Demander(1, 4, de, a));
    EXPECT_EQ(de, 1);
    EXPECT_EQ(a, 4);
}

} // namespace
