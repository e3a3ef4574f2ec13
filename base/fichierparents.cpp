/*
 * Reads and writes the guardians records through the shared base-file container, and draws, checks
 * and looks up the keys that tie students to those records. Loading runs from the container's
 * header to DecoderResponsables once per record, while saving goes through EncoderResponsables,
 * which knows the newest layout only. The key checks scan the global ListeParents, so that list
 * has to be filled before a new key is drawn.
 */
#include "base/fichierparents.h"

#include "base/fichiersbase.h"
#include "base/globales.h"

#include <QRandomGenerator>

#include <algorithm>

namespace qv {

namespace {

// The sizes are the sum of the fields DecoderResponsables reads, each of the 15 texts taking one
// byte more than its width: version 0 gives 2 + 319 + 15 = 336, later ones 2 + 375 + 15 = 392.
// Change a width there and the size here together.
int TailleResponsables(uint16_t Version)
{
    return Version == 0 ? 336 : 392;
}

const FormatFichierBase kFormatResponsables{
    false, 0, TailleResponsables,
    QStringLiteral("Erreur dans la lecture du fichier des responsables (Quarvelo.db5)  : "),
    QStringLiteral("Erreur à l'enregistrement du fichier des responsables (Quarvelo.db5)  : ")};

constexpr int kLongueurCle = 5;

// A function-local static is built on first use, so it does not depend on the order in which
// globals are initialised.
GenerateurAleatoire& Generateur()
{
    static GenerateurAleatoire generateur;
    return generateur;
}

int Tirer(int Borne)
{
    if (Generateur())
        return Generateur()(Borne);
    return static_cast<int>(QRandomGenerator::global()->bounded(Borne));
}

std::shared_ptr<TParent> DecoderResponsables(LecteurEnregistrements& e, uint16_t Version)
{
    const int largeurAdresse = Version == 0 ? 25 : 35;
    const int largeurVille = Version == 0 ? 27 : 35;
    auto p = std::make_shared<TParent>();
    e.LireTexte(p->Cle, 5);
    p->Civilite1 = e.LireOctet();
    p->Civilite2 = e.LireOctet();
    e.LireTexte(p->Nom1, 25);
    e.LireTexte(p->Nom2, 25);
    e.LireTexte(p->Prenom1, 25);
    e.LireTexte(p->Prenom2, 25);
    // The file puts both first address lines before both second ones.
    e.LireTexte(p->Adresse1Resp1, largeurAdresse);
    e.LireTexte(p->Adresse1Resp2, largeurAdresse);
    e.LireTexte(p->Adresse2Resp1, largeurAdresse);
    e.LireTexte(p->Adresse2Resp2, largeurAdresse);
    e.LireTexte(p->CodePostal1, 10);
    e.LireTexte(p->CodePostal2, 10);
    e.LireTexte(p->Ville1, largeurVille);
    e.LireTexte(p->Ville2, largeurVille);
    e.LireTexte(p->Telephone1, 20);
    e.LireTexte(p->Telephone2, 20);
    return p;
}

// These are the widths of layout 1, the version word EnregistrerFichierResponsables passes. The
// order must stay that of DecoderResponsables, since nothing in the record names its fields.
void EncoderResponsables(EcrivainEnregistrements& e, const TParent& p)
{
    e.EcrireTexte(p.Cle, 5);
    e.EcrireOctet(p.Civilite1);
    e.EcrireOctet(p.Civilite2);
    e.EcrireTexte(p.Nom1, 25);
    e.EcrireTexte(p.Nom2, 25);
    e.EcrireTexte(p.Prenom1, 25);
    e.EcrireTexte(p.Prenom2, 25);
    e.EcrireTexte(p.Adresse1Resp1, 35);
    e.EcrireTexte(p.Adresse1Resp2, 35);
    e.EcrireTexte(p.Adresse2Resp1, 35);
    e.EcrireTexte(p.Adresse2Resp2, 35);
    e.EcrireTexte(p.CodePostal1, 10);
    e.EcrireTexte(p.CodePostal2, 10);
    e.EcrireTexte(p.Ville1, 35);
    e.EcrireTexte(p.Ville2, 35);
    e.EcrireTexte(p.Telephone1, 20);
    e.EcrireTexte(p.Telephone2, 20);
}

std::size_t CompterCle(const QString& Cle)
{
    return static_cast<std::size_t>(std::count_if(ListeParents.begin(), ListeParents.end(),
                                                  [&](const auto& p) { return p->Cle == Cle; }));
}

} // namespace

bool LireFichierResponsables(ListeBase<TParent>& Liste)
{
    return LireFichierBase(CheminFichierBase(CheminBase, kFichierResponsables), kFormatResponsables, Liste,
                           DecoderResponsables);
}

bool EnregistrerFichierResponsables(const ListeBase<TParent>& Liste)
{
    return EnregistrerFichierBase(CheminFichierBase(CheminBase, kFichierResponsables), kFormatResponsables, Liste, 1,
                                  EncoderResponsables);
}

void DefinirGenerateurCles(GenerateurAleatoire Generateur_)
{
    Generateur() = std::move(Generateur_);
}

QString TirerCleResponsables()
{
    QString cle;
    cle.reserve(kLongueurCle);
    for (int i = 0; i < kLongueurCle; ++i)
        cle += QChar(u'A' + Tirer(26));
    return cle;
}

bool EstCleResponsablesLibre(const QString& Cle)
{
    return CompterCle(Cle) == 0;
}

// The key is not reserved: until a record bearing it joins ListeParents, another call may return
// it again.
QString GenererCleResponsables()
{
    QString cle;
    do
        cle = TirerCleResponsables();
    while (!EstCleResponsablesLibre(cle));
    return cle;
}

QString GetCleResponsablesEleve(int32_t IdEleve)
{
    const auto eleve = ChercherParId(ListeEleves, IdEleve);
    return eleve ? eleve->CleResponsables.Texte() : kSansResponsables;
}

std::shared_ptr<TParent> ChercherResponsablesParCle(const ListeBase<TParent>& Liste, const QString& Cle)
{
    // This key means "no guardians", so it must not match a record even if one carries it.
    if (Cle == kSansResponsables)
        return nullptr;
    return ChercherPremier(Liste, [&](const TParent& p) { return p.Cle == Cle; });
}

bool EstCleResponsablesUnique(const QString& Cle)
{
    // Zero also passes. A record already in the list counts itself, hence one match is allowed
    // here but not in EstCleResponsablesLibre.
    return CompterCle(Cle) <= 1;
}

} // namespace qv
