#include "base/fenetres/fmclosevprofcons.h"

#include "base/archive.h"
#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/vcons.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {
QString NomArchiveSauvegarde()
{
    const QString nom = VConsCourant ? VConsCourant->NomSelection : QStringLiteral("sauvegarde");
    return (nom + QStringLiteral(".qvc")).left(29);
}
} // namespace

TfmCloseVprofcons::TfmCloseVprofcons(QWidget* AOwner)
    : QDialog(AOwner)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* colonne = new QVBoxLayout(this);
    lbtitre = new QLabel(this);
    lbtitre->setStyleSheet(QStringLiteral("color: #800080; font-weight: bold; font-size: 12pt;"));
    colonne->addWidget(lbtitre);
    for (const char* texte :
         {"Votre séance de travail vient d'être enregistrée sur le disque dur de cet ordinateur mais uniquement "
          "sur le disque dur.",
          "Pour votre sécurité, nous vous conseillons d'effectuer en plus une COPIE DE SAUVEGARDE de vos données.",
          "Sur votre disque dur ou sur un autre support (exemple : clé USB, CD-ROM...)"}) {
        auto* ligne = new QLabel(QString::fromUtf8(texte), this);
        ligne->setWordWrap(true);
        colonne->addWidget(ligne);
    }
    auto* support = new QHBoxLayout;
    pnDD = new QLineEdit(this);
    pnDD->setObjectName(QStringLiteral("pnDD"));
    auto* parcourir = new QPushButton(QStringLiteral(" Parcourir"), this);
    support->addWidget(pnDD, 1);
    support->addWidget(parcourir);
    colonne->addLayout(support);
    auto* boutons = new QHBoxLayout;
    auto* sauver = new QPushButton(QStringLiteral("     &Sauvegarder"), this);
    sauver->setObjectName(QStringLiteral("btnSauv"));
    auto* annuler = new QPushButton(QStringLiteral("Annuler"), this);
    annuler->setObjectName(QStringLiteral("btnannuler"));
    boutons->addStretch();
    boutons->addWidget(sauver);
    boutons->addWidget(annuler);
    colonne->addLayout(boutons);
    connect(parcourir, &QPushButton::clicked, this, &TfmCloseVprofcons::btnParcourirClick);
    connect(sauver, &QPushButton::clicked, this, &TfmCloseVprofcons::btnSauvClick);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    SetModeFermeture(1);
}

void TfmCloseVprofcons::SetModeFermeture(int Mode)
{
    if (Mode == 2) {
        setWindowTitle(QStringLiteral("Fermeture"));
        lbtitre->setText(QStringLiteral("Fermeture de Quarvelo module Vurorer"));
    } else {
        setWindowTitle(QStringLiteral("Sauvegarder"));
        lbtitre->setText(QStringLiteral("Sauvegarde de vos données"));
    }
}

QString TfmCloseVprofcons::Titre() const
{
    return lbtitre->text();
}

QString TfmCloseVprofcons::Cible() const
{
    return pnDD->text();
}

void TfmCloseVprofcons::DefinirCible(const QString& Chemin)
{
    pnDD->setText(Chemin);
}

void TfmCloseVprofcons::showEvent(QShowEvent* Evenement)
{
    QString dossier = Options.DossierSauvegardeModule;
    if (dossier.isEmpty() || dossier.compare(QStringLiteral("A:\\"), Qt::CaseInsensitive) == 0)
        dossier = CheminProgramme;
    if (!dossier.endsWith(QLatin1Char('/')) && !dossier.endsWith(QLatin1Char('\\')))
        dossier += QLatin1Char('/');
    if (pnDD->text().isEmpty())
        pnDD->setText(dossier + NomArchiveSauvegarde());
    QDialog::showEvent(Evenement);
}

void TfmCloseVprofcons::btnParcourirClick()
{
    const QString choisi = QFileDialog::getSaveFileName(this, QStringLiteral("Nom du fichier de sauvegarde des "
                                                                             "données conseil"),
                                                        pnDD->text(), QStringLiteral("Fichier archive (*.qvc)"));
    if (!choisi.isEmpty())
        pnDD->setText(choisi);
}

void TfmCloseVprofcons::btnSauvClick()
{
    const QString cible = ForcerExtensionDocument(pnDD->text(), 5);
    try {
        CreerArchiveSauvegarde(cible, CheminBase, CheminBase);
    } catch (const ErreurArchive& erreur) {
        SignalerErreur(QStringLiteral("La copie de sauvegarde n'a pas pu être réalisée (")
                           + QDir::toNativeSeparators(cible) + QStringLiteral(")  : "),
                       erreur.Texte());
        return;
    }
    Options.DossierSauvegardeModule = QFileInfo(cible).absolutePath() + QLatin1Char('/');
    accept();
}

} // namespace qv
