/*
 * Reads, writes and resets a TFichierOptions by walking a list of field descriptions, and builds
 * those descriptions for booleans, integers, bytes and scrambled texts. Every builder packs its
 * member pointer into closures, so the walks need not know a field's type. Reading and writing
 * take the fields in list order, so moving an entry changes the line it stands on in the file.
 */
#include "base/champsparametres.h"

namespace qv {

namespace {

template <typename T>
std::function<void(TFichierOptions&)> Installer(T TFichierOptions::*Membre, std::optional<T> Valeur)
{
    // No value gives an empty function, which the walks test before the call: calling an empty
    // std::function throws std::bad_function_call.
    if (!Valeur)
        return {};
    return [Membre, v = *Valeur](TFichierOptions& o) { o.*Membre = v; };
}

} // namespace

void LireChamps(const ChampsParametres& Champs, TFichierOptions& Options, LecteurParametres& Lecteur)
{
    bool fini = false;
    for (const ChampParametres& champ : Champs) {
        // The end is looked for only at the first field of a group, and fini is never cleared.
        // With groups A, B and C, a file that stops after A gives B and C their DefautAncien,
        // while one that stops inside B still has the rest of B read through Lire.
        if (champ.DebutGroupe && Lecteur.Fin())
            fini = true;
        if (!fini)
            champ.Lire(Options, Lecteur);
        else if (champ.DefautAncien)
            champ.DefautAncien(Options);
    }
}

void EcrireChamps(const ChampsParametres& Champs, TFichierOptions& Options, EcrivainParametres& Ecrivain)
{
    for (const ChampParametres& champ : Champs)
        champ.Ecrire(Options, Ecrivain);
}

void InstallerDefauts(const ChampsParametres& Champs, TFichierOptions& Options)
{
    for (const ChampParametres& champ : Champs)
        if (champ.Defaut)
            champ.Defaut(Options);
}

ChampParametres ChampBooleen(bool TFichierOptions::*Membre, std::optional<bool> Defaut,
                             std::optional<bool> DefautAncien, bool DebutGroupe)
{
    return {[Membre](TFichierOptions& o, LecteurParametres& l) { o.*Membre = l.Booleen(); },
            [Membre](TFichierOptions& o, EcrivainParametres& e) { e.Booleen(o.*Membre); }, Installer(Membre, Defaut),
            Installer(Membre, DefautAncien), DebutGroupe};
}

ChampParametres ChampEntier(int32_t TFichierOptions::*Membre, int32_t SiInvalide, std::optional<int32_t> Defaut,
                            std::optional<int32_t> DefautAncien, bool DebutGroupe)
{
    return {[Membre, SiInvalide](TFichierOptions& o, LecteurParametres& l) { o.*Membre = l.Entier(SiInvalide); },
            [Membre](TFichierOptions& o, EcrivainParametres& e) { e.Entier(o.*Membre); }, Installer(Membre, Defaut),
            Installer(Membre, DefautAncien), DebutGroupe};
}

ChampParametres ChampOctet(uint8_t TFichierOptions::*Membre, uint8_t SiInvalide, std::optional<uint8_t> Defaut,
                           std::optional<uint8_t> DefautAncien, bool DebutGroupe)
{
    // A byte is written through Entier, as the integer fields are; only its reading has a call of
    // its own.
    return {[Membre, SiInvalide](TFichierOptions& o, LecteurParametres& l) { o.*Membre = l.Octet(SiInvalide); },
            [Membre](TFichierOptions& o, EcrivainParametres& e) { e.Entier(o.*Membre); }, Installer(Membre, Defaut),
            Installer(Membre, DefautAncien), DebutGroupe};
}

ChampParametres ChampBrouille(QString TFichierOptions::*Membre, std::optional<QString> Defaut,
                              std::optional<QString> DefautAncien, bool DebutGroupe)
{
    return {[Membre](TFichierOptions& o, LecteurParametres& l) { o.*Membre = l.Brouille(); },
            [Membre](TFichierOptions& o, EcrivainParametres& e) { e.Brouille(o.*Membre); }, Installer(Membre, Defaut),
            Installer(Membre, DefautAncien), DebutGroupe};
}

} // namespace qv
