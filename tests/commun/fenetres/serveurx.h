#pragma once
// A real X display of the test executable's own, for what only a window
// manager does (frames drawn after mapping, placement): Xvfb on a free
// display, its screen 1366 x 768 (QV_ECRAN_X=1366x600x24 for another, to
// look at), no TCP, with openbox managing it, or none for what a window is
// without one. Both are the executable's children and end with it, even
// when it is killed.
// Where either is missing the tests that need it skip, saying why.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qvtest {

class ServeurX
{
public:
    // Started and its window manager on the screen (none without
    // AvecGestionnaire), DISPLAY and the xcb platform set for this process;
    // none, with Raison set, when it could not be.
    static std::unique_ptr<ServeurX> Demarrer(QString& Raison, bool AvecGestionnaire = true);
    ~ServeurX();

    ServeurX(const ServeurX&) = delete;
    ServeurX& operator=(const ServeurX&) = delete;

    QByteArray Affichage() const { return affichage_; }

private:
    ServeurX() = default;

    QTemporaryDir maison_;
    QByteArray affichage_;
    int xvfb_ = -1;
    int openbox_ = -1;
};

// Why the run has no window manager, or empty when it has one: a test that
// needs one skips with it.
QString SansGestionnaireFenetres();
void NoterSansGestionnaireFenetres(const QString& Raison);

} // namespace qvtest
