#pragma once
// A demonstration class's synthesis in the print copy, its first student,
// and the page set up on a PDF job or on a recording canvas, for the report
// card's tests.
#include "commun/basetest.h"
#include "commun/canevasenregistreur.h"
#include "commun/chevauchements.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"
#include "commun/miseenpagetype.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/modele.h"
#include "base/nomecole.h"
#include "base/synthclasses.h"
#include "base/optionsbase.h"
#include "base/reglesbase.h"
#include "printing/miseenpagebulletin.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/imprimerbulletin.h"
#include "printing/bulletins/tableaumatieres.h"
#include "printing/bulletins/zonesbas.h"
#include "printing/cacheappreciations.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

namespace qvtest {

inline QString ExecuterOutilBulletin(const QString& Programme, const QStringList& Arguments)
{
    QProcess p;
    p.start(Programme, Arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class BulletinTest : public BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        qv::Options.NombreMaxColonnes = 100;
        qv::CheminBase = CopierJeuDemo(dossier);
        qv::CheminTemp = dossier.chemin() + QStringLiteral("temp");
        QDir().mkpath(qv::CheminTemp);
        qv::CheminProgramme = QStringLiteral(QV_DOSSIER_SOURCES) + QStringLiteral("resources/programme/");
        // The year the program takes at start-up, so the cards print a real one.
        qv::AnneeDebut = QStringLiteral("26");
        qv::AnneeFin = QStringLiteral("27");
        qv::ChargerBase();
        qv::LireFichierNomEcole();
        qv::CreerTableauxPartages();
        qv::CacheAppreciations.reset();
        qv::ImpressionAnnulee = false;
        for (const auto& c : qv::ListeClasses)
            if (c->Id != qv::IdClasseElevesSupprimes && !classe_)
                classe_ = c;
        ASSERT_TRUE(classe_);
        ChargerClasse(classe_->Id);
        qv::Options.PoliceImpression = QFont(QStringLiteral("DejaVu Sans"));
        qv::Options.TailleMaxAppr = 8;
        qv::Options.CouleurTexteImpression = qv::Couleur(0x484848);
        qv::Options.ImpressionGris = true;
        qv::Options.NiveauGris = 1;
        qv::Options.LibellesMatieres = true;
        AppliquerMiseEnPageType(*qv::TableauImpression);
    }
    void ChargerClasse(int32_t IdClasse)
    {
        const int32_t dossierSynthese = qv::GetIdDossierSyntheseClasse(qv::ListeSynth, IdClasse);
        const int32_t idSynthese = qv::GetIdTableauSyntheseClasse(qv::ListeSynth, IdClasse);
        ASSERT_TRUE(qv::ChargerTableauImpression(*qv::TableauImpression, qv::GetNomDossierSynthese(dossierSynthese),
                                                 qv::GetNomTableau(idSynthese, dossierSynthese, true), 0, true, false));
        eleve_.reset();
        for (const auto& e : qv::ListeEleves)
            if (e->ClasseId == IdClasse && !eleve_ && qv::TableauImpression->ChercherLigneEleve(e->Id) >= 0)
                eleve_ = e;
        ASSERT_TRUE(eleve_);
    }
    void TearDown() override
    {
        qv::CacheAppreciations.reset();
        qv::LibererTableauxPartages();
        qv::LibererLogo();
        BaseTest::TearDown();
    }
    int Ligne() const { return qv::TableauImpression->ChercherLigneEleve(eleve_->Id); }

    // The page set up on a recording canvas of an A4 page at 96 dpi seen
    // as the printer's (no printer: the default page).
    void PreparerEnregistreur()
    {
        enregistreur_ = std::make_unique<CanevasEnregistreur>(QSize(800, 1130));
        qv::CanevasImpression = enregistreur_.get();
        qv::OrientationPortrait = true;
        qv::Imprimante = nullptr;
        qv::InitialiserPage(false);
    }

    // Page 1 of the student's card as the preview draws it at the current
    // zoom, on a recording canvas over the page image.
    struct ApercuEnregistre {
        QImage Image;
        QPainter Peintre;
        std::unique_ptr<CanevasEnregistreur> Canevas;
    };
    std::unique_ptr<ApercuEnregistre> DessinerApercu()
    {
        qv::OrientationPortrait = true;
        qv::Imprimante = nullptr;
        // The page image's size is known once the page is set up.
        PreparerEnregistreur();
        qv::InitialiserPage(true);
        auto a = std::make_unique<ApercuEnregistre>();
        a->Image = QImage(qv::LargeurApercu + 10, qv::HauteurApercu + 10, QImage::Format_RGB32);
        a->Image.fill(Qt::white);
        a->Peintre.begin(&a->Image);
        a->Canevas = std::make_unique<CanevasEnregistreur>(a->Peintre);
        qv::CanevasImpression = a->Canevas.get();
        qv::InitialiserPage(true);
        qv::CalculerPositionAdresseY(qv::Options.PositionAdresseY);
        qv::ImprimerBulletinEleve(eleve_.get(), Ligne(), 1, 0, 1, true);
        qv::CanevasImpression = nullptr;
        a->Peintre.end();
        return a;
    }

    // Pages of the student (or blank) into a PDF; the PDF's path.
    QString Imprimer(const QString& Nom, const std::vector<int>& Pages, const qv::TEleve* Eleve)
    {
        const QString pdf = dossier.fichier(Nom);
        travail_ = std::make_unique<TravailPdfEnregistre>(pdf, 360, QPageSize::A4, marges_);
        TravailPdfEnregistre& travail = *travail_;
        // The orientation the layout asks for, as the print run takes it.
        const bool portrait = qv::TableauImpression->OptionsImpression[qv::OptionBulletin::Portrait];
        travail.SetOrientation(portrait);
        qv::Imprimante = &travail;
        if (!travail.Commencer())
            return {};
        qv::CanevasImpression = travail.Canevas();
        qv::OrientationPortrait = portrait;
        qv::InitialiserPage(false);
        qv::CalculerPositionAdresseY(qv::Options.PositionAdresseY);
        qv::ChargerLogo();
        bool premiere = true;
        const int periode = qv::TableauImpression->GetPeriodeCourante();
        for (int page : Pages) {
            if (!premiere)
                travail.NouvellePage();
            premiere = false;
            qv::ImprimerBulletinEleve(Eleve, Eleve ? qv::TableauImpression->ChercherLigneEleve(Eleve->Id) : -1, page,
                                      periode, 1, false);
        }
        qv::CanevasImpression = nullptr;
        travail.Terminer();
        qv::Imprimante = nullptr;
        return pdf;
    }

    std::shared_ptr<qv::TClasse> classe_;
    std::shared_ptr<qv::TEleve> eleve_;
    std::unique_ptr<CanevasEnregistreur> enregistreur_;
    // The job of the last Imprimer, with what each of its pages drew.
    std::unique_ptr<TravailPdfEnregistre> travail_;
    // The sheet's unprintable border in millimetres; none by default.
    QMarginsF marges_;
    Garder<qv::TFichierOptions> options_{qv::Options};
    Garder<QString> anneeDebut_{qv::AnneeDebut};
    Garder<QString> anneeFin_{qv::AnneeFin};
    Garder<QString> programme_{qv::CheminProgramme};
    Garder<QString> temp_{qv::CheminTemp};
    Garder<int> adresse_{qv::PositionAdresseY};
    Garder<qv::TTravailImpression*> imprimante_{qv::Imprimante};
    Garder<qv::TCanevas*> canevas_{qv::CanevasImpression};
    Garder<bool> annulee_{qv::ImpressionAnnulee};
    Garder<bool> format_{qv::FormatA3};
    // The layout a card in groups leaves for the next test's table.
    Garder<bool> modeMatieres_{qv::ModeMatieres};
    Garder<int> groupes_{qv::NombreGroupes};
};

} // namespace qvtest

namespace qvtest {

// A recording canvas on an image of the page the page set-up assumes
// without a printer (2880 x 4067 pixels at 360 dpi), so text is measured
// at the resolution the layout is converted to.
struct PageEnregistree {
    PageEnregistree()
        : Image(qv::LargeurPageSansImprimante, qv::HauteurPageSansImprimante, QImage::Format_Grayscale8)
    {
        Image.fill(Qt::white);
        Image.setDotsPerMeterX(qRound(qv::ResolutionSansImprimante / 0.0254));
        Image.setDotsPerMeterY(qRound(qv::ResolutionSansImprimante / 0.0254));
        Peintre.begin(&Image);
        Canevas = std::make_unique<CanevasEnregistreur>(Peintre);
    }
    ~PageEnregistree()
    {
        Canevas.reset();
        Peintre.end();
    }
    QImage Image;
    QPainter Peintre;
    std::unique_ptr<CanevasEnregistreur> Canevas;
};

} // namespace qvtest
