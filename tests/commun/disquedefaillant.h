#pragma once
// A disk that fails under the writers: a seam that lets the first N bytes
// through and then fails, or fails the writes it is told to. A disk that is
// full for real is a PetitDisque.
#include <QString>

#include <functional>

namespace qvtest {

// While alive, the writers' system write takes at most Morceau bytes a call
// and fails with Erreur once Limite bytes went through (Erreur 0: the call
// takes nothing and returns 0, a short write); with SyncEnErreur the sync
// fails with it instead. Everything comes back at the end.
class EcritureDefaillante
{
public:
    EcritureDefaillante(long Limite, int Erreur, long Morceau = 1 << 30, bool SyncEnErreur = false);
    ~EcritureDefaillante();
    EcritureDefaillante(const EcritureDefaillante&) = delete;
    EcritureDefaillante& operator=(const EcritureDefaillante&) = delete;
};

// While alive, a write of the writers fails with Erreur when Refuse says so
// from the file written (the writer's temporary file, beside its target,
// as the system names it: links resolved) and the bytes of the call; the
// others go through. Everything comes back at the end.
class EcritureRefusee
{
public:
    using Choix = std::function<bool(const QString& Fichier, unsigned long Taille)>;
    EcritureRefusee(Choix Refuse, int Erreur);
    // The first file written goes through, every later one is refused.
    static Choix SaufLePremier();
    ~EcritureRefusee();
    EcritureRefusee(const EcritureRefusee&) = delete;
    EcritureRefusee& operator=(const EcritureRefusee&) = delete;
};

} // namespace qvtest
