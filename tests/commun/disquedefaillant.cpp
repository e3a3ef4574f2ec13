/*
 * Puts functions that fail on command in place of the writers' system write and sync. These hooks
 * are plain functions without an object, so the guards' constructors pass them their settings
 * through namespace variables, set before the hook is installed. Both guards use the same write
 * hook, so only one can be active at a time, and destroying either one resets it for both.
 */
#include "commun/disquedefaillant.h"

#include "platform/fichiertexte.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace qvtest {

namespace {

long limite = 0;
long morceau = 0;
int erreurDisque = 0;
long ecrits = 0;

long EcrireDefaillant(int fd, const char* octets, unsigned long taille)
{
    if (ecrits >= limite) {
        if (erreurDisque == 0)
            return 0;
        errno = erreurDisque;
        return -1;
    }
    // The smallest bound wins: with limite 10, morceau 4 and 8 bytes already through, a call for 6
    // writes min(6, 4, 2) = 2, and the next call fails.
    const long n = std::min<long>({static_cast<long>(taille), morceau, limite - ecrits});
    const long faits = static_cast<long>(::write(fd, octets, static_cast<size_t>(n)));
    if (faits > 0)
        ecrits += faits;
    return faits;
}

EcritureRefusee::Choix refuse;
int erreurRefus = 0;

long EcrireSaufRefus(int fd, const char* octets, unsigned long taille)
{
    char lien[64];
    std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", fd);
    char chemin[4096];
    const ssize_t longueur = ::readlink(lien, chemin, sizeof chemin - 1);
    // readlink does not end its result with a zero, hence the explicit length.
    const QString fichier = longueur > 0 ? QFile::decodeName(QByteArray(chemin, longueur)) : QString();
    if (refuse && refuse(fichier, taille)) {
        errno = erreurRefus;
        return -1;
    }
    return static_cast<long>(::write(fd, octets, taille));
}

int SynchroniserDefaillant(int)
{
    errno = erreurDisque;
    return -1;
}

} // namespace

EcritureDefaillante::EcritureDefaillante(long Limite, int Erreur, long Morceau, bool SyncEnErreur)
{
    // The byte limit is lifted to 2^40 and Limite ignored, so that the work gets as far as its
    // sync.
    limite = SyncEnErreur ? (1L << 40) : Limite;
    morceau = Morceau;
    erreurDisque = Erreur;
    ecrits = 0;
    qv::DefinirEcritureDisque(EcrireDefaillant);
    if (SyncEnErreur)
        qv::DefinirSynchronisationDisque(SynchroniserDefaillant);
}

EcritureDefaillante::~EcritureDefaillante()
{
    qv::DefinirEcritureDisque(nullptr);
    qv::DefinirSynchronisationDisque(nullptr);
}

EcritureRefusee::Choix EcritureRefusee::SaufLePremier()
{
    // The first name is kept inside the closure, so later calls for that same file still pass.
    return [premier = QString()](const QString& Fichier, unsigned long) mutable {
        if (premier.isEmpty())
            premier = Fichier;
        return Fichier != premier;
    };
}

EcritureRefusee::EcritureRefusee(Choix Refuse, int Erreur)
{
    refuse = std::move(Refuse);
    erreurRefus = Erreur;
    qv::DefinirEcritureDisque(EcrireSaufRefus);
}

EcritureRefusee::~EcritureRefusee()
{
    qv::DefinirEcritureDisque(nullptr);
    refuse = nullptr;
}

} // namespace qvtest
