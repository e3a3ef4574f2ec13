#include "tables/simulations.h"

#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/outils.h"
#include "platform/cp1252.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "tables/grilletableau.h"

#include <QDomDocument>
#include <QDomElement>
#include <QRegularExpression>

#include <algorithm>

namespace qv {

std::optional<std::vector<TSimulation>> ListeSimulations;
bool SimulationsChargees = false;
int32_t DernierNumeroSimulation = 0;

namespace {

const QString NomFichierSimulations = QStringLiteral("simul.qv");
constexpr int LongueurMaxCoef = 255;

// Ends the reading of the models file with its message.
struct ErreurSimulations
{
    QString Message;
};

// Texts of the file are kept to what the data set's files can hold.
QString TexteCp1252(const QString& Texte)
{
    return DepuisCp1252(VersCp1252(Texte));
}

// "True" or "False" in any case, or a number (non-zero is true); anything
// else, an absent attribute included, ends the reading.
bool LireBooleen(const QDomElement& Element, const QString& Attribut)
{
    const QString texte = Element.attribute(Attribut).trimmed();
    if (texte.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (texte.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    static const QRegularExpression nombre(
        QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)([eE][+-]?[0-9]+)?$"));
    if (nombre.match(texte).hasMatch()) {
        QString point = texte;
        point.replace(QLatin1Char(','), QLatin1Char('.'));
        return point.toDouble() != 0;
    }
    throw ErreurSimulations{ QStringLiteral("'%1' n'est pas une valeur booléenne correcte").arg(texte) };
}

int LireEntier(const QDomElement& Element, const QString& Attribut)
{
    return ConvertirEnEntier(Element.attribute(Attribut));
}

QString LireTexte(const QDomElement& Element, const QString& Attribut)
{
    return TexteCp1252(Element.attribute(Attribut));
}

// The element children of a node, in file order; text, comments and
// processing instructions are skipped.
template <class Action>
void PourChaqueElement(const QDomNode& Parent, Action&& Faire)
{
    for (QDomNode n = Parent.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isElement())
            Faire(n.toElement());
}

void LireIntervalles(const QDomElement& Notes, TSimulation& Modele)
{
    std::size_t slot = 0;
    PourChaqueElement(Notes, [&](const QDomElement& e) {
        if (e.tagName() != QLatin1String("int") || slot >= Modele.Intervalles.size())
            return;
        Tintervalle intervalle;
        intervalle.Borne = LireEntier(e, QStringLiteral("val"));
        intervalle.Libelle = LireTexte(e, QStringLiteral("libelle"));
        intervalle.Selection = LireBooleen(e, QStringLiteral("blsel"));
        intervalle.Numero = static_cast<uint8_t>(LireEntier(e, QStringLiteral("num")));
        Modele.Intervalles[slot++] = intervalle;
    });
}

void LireMatieres(const QDomElement& MatCoef, TSimulation& Modele)
{
    PourChaqueElement(MatCoef, [&](const QDomElement& e) {
        if (e.tagName() != QLatin1String("val"))
            return;
        TMatSimul matiere;
        matiere.Coef = LireTexte(e, QStringLiteral("coef")).left(LongueurMaxCoef);
        matiere.MatiereId = LireEntier(e, QStringLiteral("num"));
        Modele.Matieres.push_back(matiere);
    });
}

void LireModeles(const QDomElement& Racine)
{
    PourChaqueElement(Racine, [](const QDomElement& e) {
        if (e.tagName() == QLatin1String("dernum")) {
            DernierNumeroSimulation = LireEntier(e, QStringLiteral("dernum"));
            return;
        }
        if (e.tagName() != QLatin1String("simul"))
            return;
        TSimulation modele;
        PourChaqueElement(e, [&](const QDomElement& enfant) {
            if (enfant.tagName() == QLatin1String("notes"))
                LireIntervalles(enfant, modele);
            else if (enfant.tagName() == QLatin1String("matcoef"))
                LireMatieres(enfant, modele);
        });
        // The model's own attributes come after its children, so a bad
        // interval drops the model before its Boolean is looked at.
        modele.Numero = LireEntier(e, QStringLiteral("num"));
        modele.Nom = LireTexte(e, QStringLiteral("nom"));
        modele.NotesInchangees = LireBooleen(e, QStringLiteral("blnotes"));
        ListeSimulations->push_back(std::move(modele));
    });
}

// The encoding named by the XML declaration, lower case; empty when the file
// starts with a byte-order mark or declares none.
QString EncodageDeclare(const QByteArray& Contenu)
{
    if (!Contenu.startsWith("<?xml"))
        return QString();
    const qsizetype fin = Contenu.indexOf("?>");
    if (fin < 0)
        return QString();
    static const QRegularExpression encodage(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const auto trouve = encodage.match(QString::fromLatin1(Contenu.left(fin)));
    return trouve.hasMatch() ? trouve.captured(1).toLower() : QString();
}

// The single-byte encodings the models editor writes are read with the data
// set's own code page, which also holds every Latin-1 letter.
bool EstEncodageWindows(const QString& Nom)
{
    static const QStringList noms{ QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
        QStringLiteral("iso-8859-1"), QStringLiteral("iso8859-1"), QStringLiteral("iso_8859-1"),
        QStringLiteral("latin1"), QStringLiteral("latin-1"), QStringLiteral("us-ascii"), QStringLiteral("ascii") };
    return noms.contains(Nom);
}

// Parses the file as XML; no external entity or DTD is ever fetched.
void Analyser(const QByteArray& Contenu, QDomDocument& Document)
{
    QString message;
    int ligne = 0;
    int colonne = 0;
    const bool ok = EstEncodageWindows(EncodageDeclare(Contenu))
        ? AnalyserDocumentXML(Document, DepuisCp1252(Contenu), &message, &ligne, &colonne)
        : AnalyserDocumentXML(Document, Contenu, &message, &ligne, &colonne);
    if (!ok)
        throw ErreurSimulations{ QStringLiteral("Erreur XML ligne %1, colonne %2 : %3")
                                     .arg(ligne)
                                     .arg(colonne)
                                     .arg(message) };
}

// The label of the mark's interval: the first slot from 1 whose bound lies
// above the mark while the bound before it does not; none when an empty
// slot or the last slot comes first.
std::optional<QString> LibelleIntervalle(const TSimulation& Modele, double Note)
{
    double precedente = 0;
    for (std::size_t k = 1; k < Modele.Intervalles.size(); ++k) {
        const auto& intervalle = Modele.Intervalles[k];
        if (!intervalle)
            return std::nullopt;
        if (precedente <= Note && Note < intervalle->Borne)
            return intervalle->Libelle;
        precedente = intervalle->Borne;
    }
    return std::nullopt;
}

bool EstNoteSource(const QString& Note)
{
    return !Note.isEmpty() && Note != QLatin1String("X");
}

// Colonnes: the subject columns of the normal periods and of the year, all
// titled by period 0.
int ChercherColonneSource(TGrilleTableau& Tableau, int IdMatiere, int Eleve, int Source, int Colonnes)
{
    for (int c = 0; c < Colonnes; ++c)
        if (Tableau.GetIdMatiereColonne(Source, c) == IdMatiere && EstNoteSource(Tableau.GetNote(Source, c, Eleve)))
            return c;
    return -1;
}

bool PeriodeAMatiere(TGrilleTableau& Tableau, int Periode, int IdMatiere)
{
    const int n = Tableau.GetNombreColonnes(Periode, true);
    for (int c = 0; c < n; ++c)
        if (Tableau.GetIdMatiereColonne(Periode, c) == IdMatiere)
            return true;
    return false;
}

void AppliquerModele(TGrilleTableau& Tableau, int Periode, int Source, const TSimulation& Modele)
{
    for (const TMatSimul& matiere : Modele.Matieres) {
        if (PeriodeAMatiere(Tableau, Periode, matiere.MatiereId))
            continue;
        const int n = Tableau.GetNombreColonnes(Periode, true);
        // A full period has no grade column left: the next one is its
        // comment column.
        if (n < Options.NombreMaxColonnes)
            Tableau.SetCellule(TGrilleTableau::ColonneGrille(Periode, n), 0, QString::number(matiere.MatiereId));
    }

    const int colonnesSource = Tableau.GetNombreColonnes(0, true);
    const int eleves = Tableau.GetNombreLignesEleves();
    int i = 0;
    while (i < Tableau.GetNombreColonnes(Periode, true)) {
        const int idMatiere = Tableau.GetIdMatiereColonne(Periode, i);
        QString coef;
        if (!CoefSimulation(Modele.Matieres, idMatiere, coef)) {
            // The later columns move left: the same index is looked at again.
            Tableau.SupprimerColonnePeriode(Periode, i);
            continue;
        }
        Tableau.SetCoefficient(Periode, i, coef, false);
        const int cible = TGrilleTableau::ColonneGrille(Periode, i);
        for (int e = 0; e < eleves; ++e) {
            const int o = ChercherColonneSource(Tableau, idMatiere, e, Source, colonnesSource);
            if (o == -1)
                continue;
            QString note = Tableau.GetNote(Source, o, e);
            if (!Modele.NotesInchangees) {
                const double valeur = ConvertirEnReel(note);
                if (valeur != -1)
                    if (const auto libelle = LibelleIntervalle(Modele, valeur))
                        note = *libelle;
            }
            Tableau.SetCellule(cible, TGrilleTableau::LigneEleves + e, note);
        }
        ++i;
    }
}

} // namespace

bool LireSimulations(const QString& Fichier, QString& Erreur)
{
    if (ListeSimulations)
        ListeSimulations->clear();
    else
        ListeSimulations.emplace();

    const QString chemin = ResoudreChemin(Fichier);
    // A marked file is being replaced from another workstation.
    if (EstLectureSeuleOuAbsent(chemin))
        return false;
    try {
        QByteArray contenu;
        QString erreurSysteme;
        if (!LireFichierOctets(chemin, contenu, &erreurSysteme))
            throw ErreurSimulations{ erreurSysteme };
        QDomDocument document;
        Analyser(contenu, document);
        PourChaqueElement(document, [](const QDomElement& e) {
            if (e.tagName() == QLatin1String("simulations"))
                LireModeles(e);
        });
    } catch (const ErreurSimulations& erreur) {
        Erreur = erreur.Message;
        return false;
    }
    return true;
}

int ComparerSimulations(const TSimulation& A, const TSimulation& B)
{
    return ComparerSansAccents(A.Nom, B.Nom);
}

void ChargerSimulations(bool Charger)
{
    SimulationsChargees = Charger;
    if (!Charger)
        return;
    ListeSimulations.emplace();
    // A missing or damaged file leaves the periods as they are: no message.
    QString erreur;
    LireSimulations(CheminBase + NomFichierSimulations, erreur);
    std::stable_sort(ListeSimulations->begin(), ListeSimulations->end(),
        [](const TSimulation& A, const TSimulation& B) { return ComparerSimulations(A, B) < 0; });
}

void LibererSimulations()
{
    if (!SimulationsChargees)
        return;
    ListeSimulations.reset();
    SimulationsChargees = false;
}

bool CoefSimulation(const std::vector<TMatSimul>& Matieres, int IdMatiere, QString& Coef)
{
    for (const TMatSimul& matiere : Matieres) {
        if (matiere.MatiereId == IdMatiere) {
            Coef = matiere.Coef;
            return true;
        }
    }
    return false;
}

int ChercherColonneSource(TGrilleTableau& Tableau, int IdMatiere, int Eleve, int Source)
{
    return ChercherColonneSource(Tableau, IdMatiere, Eleve, Source, Tableau.GetNombreColonnes(0, true));
}

void RemplirPeriodeSimulation(TGrilleTableau& Tableau, int Periode)
{
    if (Tableau.GetTypePeriode(Periode) != 2 || !ListeSimulations)
        return;
    const int numero = Tableau.GetModeleSimulation(Periode);
    if (numero == -1)
        return;
    const int source = Tableau.GetSourceSimulation(Periode);
    if (source == Tableau.GetNombrePeriodes())
        Tableau.CalculerAnnee();
    for (const TSimulation& modele : *ListeSimulations)
        if (modele.Numero == numero)
            AppliquerModele(Tableau, Periode, source, modele);
}

} // namespace qv
