#pragma once
// What the program hands to the desktop: a web page in the browser, a
// document in its viewer, a folder in the file browser. One interface: the
// program opens through QDesktopServices, the tests install a recorder that
// keeps the addresses and opens nothing.
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

namespace qv {

class IOuvertureBureau
{
public:
    virtual ~IOuvertureBureau() = default;
    // False when the desktop found nothing to open it with.
    virtual bool Ouvrir(const QUrl& Adresse) = 0;
};

bool OuvrirAvecBureau(const QUrl& Adresse);
// The same, saying Echec in a warning when the desktop cannot open it (no
// browser, no viewer for that kind of file).
bool OuvrirAvecBureau(const QUrl& Adresse, const QString& Echec);

// Installs an implementation and returns the previous one. Until one is
// installed the addresses are only recorded, so code without a window
// never starts a browser.
std::unique_ptr<IOuvertureBureau> InstallerOuvertureBureau(std::unique_ptr<IOuvertureBureau> Ouverture);

class OuvertureBureauQt : public IOuvertureBureau
{
public:
    bool Ouvrir(const QUrl& Adresse) override;
};

class EnregistreurOuvertures : public IOuvertureBureau
{
public:
    bool Ouvrir(const QUrl& Adresse) override
    {
        adresses_.append(Adresse);
        return reussite_;
    }
    const QList<QUrl>& Adresses() const { return adresses_; }
    // What the desktop answers from now on.
    void DefinirReussite(bool Reussite) { reussite_ = Reussite; }
    void Vider() { adresses_.clear(); }

private:
    QList<QUrl> adresses_;
    bool reussite_ = true;
};

} // namespace qv
