// The seating-plan file from outside, damaged anyhow: read as the plan
// window reads it, its image grown to it, the plan drawn into its grab and
// centre zones and written back. Whatever the bytes, the plan holds at
// most 200 tables and a re-save gives the whole records it read.
#include "outilsfuzz.h"

#include "base/globales.h"
#include "base/planclasse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace qv;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qvfuzz::CreerApplication(argc, argv);
    qvfuzz::InstallerBoiteMuette();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    const QString& dossier = qvfuzz::Dossier();
    CheminBase = dossier;
    const QString chemin = dossier + QStringLiteral("plan1.cla");
    if (!qvfuzz::EcrireFichier(chemin, donnees, taille))
        return 0;
    ViderPlan();
    // The plan image of a 1024 x 768 screen, as the plan window has it.
    TailleImagePlan = QSize(1014, 698);
    if (!LirePlan(chemin))
        return 0;
    if (NombreTables < 0 || NombreTables > kMaxTablesPlan)
        std::abort();
    // Whatever the words, every element lies within the largest screen, and
    // the image grown to the plan holds it.
    const QSize image = TailleImagePourPlan(TailleImagePlan);
    if (image.width() > kLargeurPlanMax || image.height() > kHauteurPlanMax)
        std::abort();
    for (int k = 0; k <= NombreTables; ++k) {
        const auto& e = PlanClasse.Elements[static_cast<std::size_t>(k)];
        if (e[MotX] < 0 || e[MotY] < 0 || e[MotX] + (k ? LargeurTable : kLargeurBureau) > image.width()
            || e[MotY] + (k ? ProfondeurTable : kProfondeurBureau) > image.height())
            std::abort();
    }
    TailleImagePlan = image;
    // The gestures read the words as they came, sizes included.
    const auto& premier = PlanClasse.Elements[static_cast<std::size_t>(NombreTables > 0 ? 1 : 0)];
    SaisirElementPlan(premier[MotX], premier[MotY]);
    const auto milieu = [](long long Debut, long long Taille) {
        return static_cast<int>(std::clamp<long long>(Debut + Taille / 2, INT32_MIN, INT32_MAX));
    };
    LacherElementPlan(milieu(premier[MotX], LargeurTable), milieu(premier[MotY], ProfondeurTable));
    EnleverTable();
    const qsizetype enregistrements = static_cast<qsizetype>(taille) / 16;
    if (enregistrements >= 1 && enregistrements <= kMaxTablesPlan + 1
        && OctetsPlan().size() > enregistrements * 16)
        std::abort();
    return 0;
}
