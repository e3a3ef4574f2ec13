#pragma once
// A timer that only moves when the test says so: what the code defers
// through Differer runs from Avancer, in the order it falls due. The
// previous timer comes back at the end of the test.
#include "platform/minuterie.h"

#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace qvtest {

class MinuterieManuelle
{
public:
    MinuterieManuelle()
        : ancienne_(qv::InstallerMinuterie([this](int delai, QObject* contexte, std::function<void()> action) {
              attente_.push_back({maintenant_ + delai, contexte, contexte != nullptr, std::move(action)});
          }))
    {
    }
    ~MinuterieManuelle() { qv::InstallerMinuterie(std::move(ancienne_)); }
    MinuterieManuelle(const MinuterieManuelle&) = delete;
    MinuterieManuelle& operator=(const MinuterieManuelle&) = delete;

    void Avancer(int duree)
    {
        const long long fin = maintenant_ + duree;
        for (;;) {
            auto prochaine = std::min_element(attente_.begin(), attente_.end(),
                                              [](const auto& a, const auto& b) { return a.echeance < b.echeance; });
            if (prochaine == attente_.end() || prochaine->echeance > fin)
                break;
            Appel appel = std::move(*prochaine);
            attente_.erase(prochaine);
            maintenant_ = appel.echeance;
            if (!appel.avecContexte || !appel.contexte.isNull())
                appel.action();
        }
        maintenant_ = fin;
    }
    std::size_t EnAttente() const { return attente_.size(); }

private:
    struct Appel
    {
        long long echeance;
        QPointer<QObject> contexte;
        bool avecContexte;
        std::function<void()> action;
    };
    long long maintenant_ = 0;
    std::vector<Appel> attente_;
    qv::Minuterie ancienne_;
};

} // namespace qvtest
