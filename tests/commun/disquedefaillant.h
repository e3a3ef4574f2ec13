#pragma once
// Disks that fail under the writers: a seam that lets the first N bytes
// through and then fails, and a small tmpfs filled to the brim where the
// machine lets a test mount one.
#include <QString>
#include <QTemporaryDir>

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

// A tmpfs of a few pages; Monte() is false, with Raison(), when mounting is
// refused. Remplir() takes every free byte.
class DisquePlein
{
public:
    DisquePlein();
    ~DisquePlein();
    DisquePlein(const DisquePlein&) = delete;
    DisquePlein& operator=(const DisquePlein&) = delete;

    bool Monte() const { return monte_; }
    const QString& Raison() const { return raison_; }
    QString chemin() const { return point_.path() + QLatin1Char('/'); }
    void ecrire(const QString& nom, const QByteArray& contenu) const;
    QByteArray lire(const QString& nom) const;
    void Remplir() const;

private:
    QTemporaryDir point_;
    bool monte_ = false;
    QString raison_;
};

} // namespace qvtest
