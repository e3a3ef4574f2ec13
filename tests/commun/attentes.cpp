/*
 * Runs actions later from QTimers and keeps the pending ones in one shared list. PlusTard and
 * DesQue enter a timer through Armer, and its timeout removes it through Terminer before the
 * action runs. What is left at a test's end is cancelled by AnnulerAttentesEnCours and reported by
 * the listener, once InstallerControleAttentes has installed it.
 */
#include "commun/attentes.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace qvtest {

namespace {

// The timers armed, with what each waits for; a timer leaves the list when
// it is done or cancelled.
std::map<QTimer*, QString>& EnCours()
{
    static std::map<QTimer*, QString> attentes;
    return attentes;
}

QTimer* Armer(const QString& Nom, int Delai)
{
    auto* minuterie = new QTimer;
    minuterie->setSingleShot(true);
    minuterie->setInterval(Delai);
    EnCours().emplace(minuterie, Nom);
    return minuterie;
}

// Done: out of the list before the action, so a wait the action arms anew
// is its own.
void Terminer(QTimer* Minuterie)
{
    EnCours().erase(Minuterie);
    // Called from the timer's own timeout, where an immediate delete would destroy the running
    // lambda and the action it holds.
    Minuterie->deleteLater();
}

class ControleAttentes : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const QString& nom : AnnulerAttentesEnCours())
            ADD_FAILURE() << "the test ended with a wait still pending (" << nom.toStdString()
                          << "): what it waited for never came";
    }
};

} // namespace

void PlusTard(std::function<void()> Action, const QString& Nom, int Delai)
{
    QTimer* minuterie = Armer(Nom, Delai);
    QObject::connect(minuterie, &QTimer::timeout, [minuterie, Action = std::move(Action)] {
        Terminer(minuterie);
        Action();
    });
    minuterie->start();
}

void DesQue(std::function<bool()> Pret, std::function<void()> Action, const QString& Nom, int Essais)
{
    QTimer* minuterie = Armer(Nom, 0);
    minuterie->setSingleShot(false);
    // The lambda's captures are const when it runs, so the count is held through a pointer to stay
    // changeable.
    auto restants = std::make_shared<int>(Essais);
    QObject::connect(minuterie, &QTimer::timeout,
                     [minuterie, restants, Nom, Pret = std::move(Pret), Action = std::move(Action)] {
                         if (Pret()) {
                             // This timer repeats: left running, it would fire again inside an
                             // action that opens a modal loop.
                             minuterie->stop();
                             Terminer(minuterie);
                             Action();
                             return;
                         }
                         // With Essais at 2, Pret is tried three times: the counter goes 2, 1, 0
                         // and the third miss fails the test.
                         if ((*restants)-- > 0) {
                             minuterie->setInterval(10);
                             return;
                         }
                         minuterie->stop();
                         Terminer(minuterie);
                         ADD_FAILURE() << Nom.toStdString() << " did not show";
                     });
    minuterie->start();
}

QStringList AnnulerAttentesEnCours()
{
    QStringList noms;
    // The list is emptied first, then each timer is deleted, which drops its connection so its
    // action cannot run.
    for (const auto& [minuterie, nom] : std::exchange(EnCours(), {})) {
        noms << nom;
        delete minuterie;
    }
    return noms;
}

void InstallerControleAttentes()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new ControleAttentes);
}

} // namespace qvtest
