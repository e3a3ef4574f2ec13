#pragma once
// A disk that fails under the writers: a seam that lets the first N bytes
// through and then fails. A disk that is full for real is a PetitDisque.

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

} // namespace qvtest
