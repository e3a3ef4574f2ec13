// A stand-in for the outside photo assistant, built for the tests only: it
// works in the folder it was loaded from, as the real one works in the
// program's. "AppelAssistant" points "Iniphoto.xml" at the folder named in
// "nouveaudossier.txt" (when there is one) and answers 1 when "echec"
// exists; "MajFichierElevePhotos" appends its arguments to "majphotos.txt".
#include <dlfcn.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::string DossierBibliotheque()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&DossierBibliotheque), &info) || !info.dli_fname)
        return {};
    const std::string chemin = info.dli_fname;
    return chemin.substr(0, chemin.rfind('/') + 1);
}

bool Existe(const std::string& Chemin)
{
    return std::ifstream(Chemin).good();
}

} // namespace

extern "C" int AppelAssistant(int Mode)
{
    const std::string dossier = DossierBibliotheque();
    std::ofstream(dossier + "appels.txt", std::ios::app) << Mode << '\n';
    if (Existe(dossier + "echec"))
        return 1;
    std::ifstream nouveau(dossier + "nouveaudossier.txt");
    std::string destination;
    if (!std::getline(nouveau, destination))
        return 0;
    std::ifstream entree(dossier + "Iniphoto.xml", std::ios::binary);
    std::string texte((std::istreambuf_iterator<char>(entree)), std::istreambuf_iterator<char>());
    const std::string cle = "destination=\"";
    const std::size_t debut = texte.find(cle);
    if (debut == std::string::npos)
        return 1;
    const std::size_t fin = texte.find('"', debut + cle.size());
    texte.replace(debut + cle.size(), fin - debut - cle.size(), destination);
    std::ofstream(dossier + "Iniphoto.xml", std::ios::binary | std::ios::trunc) << texte;
    return 0;
}

extern "C" void MajFichierElevePhotos(int Mode, const char* Dossier, const char* NouvelleClasse,
                                      const char* AncienneClasse, const char* Nom, const char* Prenom,
                                      const char* DateNaissance, const char* CodeGep)
{
    std::ofstream(DossierBibliotheque() + "majphotos.txt", std::ios::app)
        << Mode << '|' << Dossier << '|' << NouvelleClasse << '|' << AncienneClasse << '|' << Nom << '|' << Prenom
        << '|' << DateNaissance << '|' << CodeGep << '\n';
}
