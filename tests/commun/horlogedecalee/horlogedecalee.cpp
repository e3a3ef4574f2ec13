// A workstation whose clock is off: the time of day this process reads
// (time, gettimeofday, clock_gettime on the real-time clocks) is shifted by
// a number of seconds, where the clocks that measure durations and the
// times the kernel stamps on files are left as they are. Loaded by
// LD_PRELOAD into a program the tests start (QV_DECALAGE_HORLOGE gives the
// shift), or linked into a test executable, whose children set their own
// shift with qvtest::DecalerHorloge.
#include "commun/horlogedecalee.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <ctime>

#include <sys/time.h>

namespace {

std::atomic<long long> decalage{0};

__attribute__((constructor)) void LireDecalage()
{
    if (const char* texte = std::getenv("QV_DECALAGE_HORLOGE"))
        decalage = std::atoll(texte);
}

template <class Fonction> Fonction Suivante(const char* Nom)
{
    return reinterpret_cast<Fonction>(::dlsym(RTLD_NEXT, Nom));
}

bool HeureDuJour(clockid_t Horloge)
{
    return Horloge == CLOCK_REALTIME || Horloge == CLOCK_REALTIME_COARSE;
}

} // namespace

namespace qvtest {

void DecalerHorloge(long long Secondes)
{
    decalage = Secondes;
}

} // namespace qvtest

extern "C" {

__attribute__((visibility("default"))) int clock_gettime(clockid_t Horloge, struct timespec* Temps)
{
    static const auto vraie = Suivante<int (*)(clockid_t, struct timespec*)>("clock_gettime");
    const int resultat = vraie(Horloge, Temps);
    if (resultat == 0 && HeureDuJour(Horloge))
        Temps->tv_sec += time_t(decalage.load());
    return resultat;
}

__attribute__((visibility("default"))) int gettimeofday(struct timeval* Temps, void* Zone)
{
    static const auto vraie = Suivante<int (*)(struct timeval*, void*)>("gettimeofday");
    const int resultat = vraie(Temps, Zone);
    if (resultat == 0)
        Temps->tv_sec += time_t(decalage.load());
    return resultat;
}

__attribute__((visibility("default"))) time_t time(time_t* Temps)
{
    struct timespec maintenant {};
    clock_gettime(CLOCK_REALTIME, &maintenant);
    if (Temps)
        *Temps = maintenant.tv_sec;
    return maintenant.tv_sec;
}

} // extern "C"
