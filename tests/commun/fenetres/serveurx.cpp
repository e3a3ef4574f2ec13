#include "commun/fenetres/serveurx.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>
#include <vector>

namespace qvtest {

namespace {

QString& Raison()
{
    static QString raison = QStringLiteral("pas de serveur X démarré");
    return raison;
}

// A child that ends with this process, however it ends: the kernel kills
// it when its parent dies. It keeps no descriptor of ours but Garder, and
// its output goes nowhere.
pid_t Lancer(const QString& Programme, const QStringList& Arguments, int Garder = -1,
             const QList<std::pair<QByteArray, QByteArray>>& Variables = {})
{
    const pid_t parent = getpid();
    std::vector<QByteArray> octets;
    octets.push_back(QFile::encodeName(Programme));
    for (const QString& a : Arguments)
        octets.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& o : octets)
        argv.push_back(o.data());
    argv.push_back(nullptr);
    const pid_t enfant = fork();
    if (enfant != 0)
        return enfant;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    // Its own group, so a terminal's Ctrl-C reaches it through us only.
    setpgid(0, 0);
    const int nul = open("/dev/null", O_RDWR);
    dup2(nul, STDIN_FILENO);
    dup2(nul, STDOUT_FILENO);
    dup2(nul, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != Garder)
            close(fd);
    for (const auto& [nom, valeur] : Variables)
        setenv(nom.constData(), valeur.constData(), 1);
    execv(argv[0], argv.data());
    _exit(127);
}

void Terminer(pid_t& Enfant)
{
    if (Enfant <= 0)
        return;
    kill(Enfant, SIGTERM);
    QElapsedTimer duree;
    duree.start();
    int statut = 0;
    while (waitpid(Enfant, &statut, WNOHANG) == 0) {
        if (duree.elapsed() > 3000) {
            kill(Enfant, SIGKILL);
            waitpid(Enfant, &statut, 0);
            break;
        }
        QThread::msleep(5);
    }
    Enfant = -1;
}

// The display number Xvfb writes once it accepts connections.
QByteArray LireAffichage(int Fd, int DelaiMs)
{
    QByteArray lu;
    QElapsedTimer duree;
    duree.start();
    while (!lu.contains('\n') && duree.elapsed() < DelaiMs) {
        pollfd p{Fd, POLLIN, 0};
        if (poll(&p, 1, int(DelaiMs - duree.elapsed())) <= 0)
            break;
        char tampon[32];
        const ssize_t n = read(Fd, tampon, sizeof tampon);
        if (n <= 0)
            break;
        lu.append(tampon, n);
    }
    return lu.contains('\n') ? lu.trimmed() : QByteArray();
}

} // namespace

QString SansGestionnaireFenetres() { return Raison(); }
void NoterSansGestionnaireFenetres(const QString& Texte) { Raison() = Texte; }

std::unique_ptr<ServeurX> ServeurX::Demarrer(QString& Pourquoi, bool AvecGestionnaire)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    // The tests read where the server has the windows with xwininfo.
    const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    for (const auto& [chemin, nom] : {std::pair{xvfb, "Xvfb"}, {openbox, "openbox"}, {xwininfo, "xwininfo"}})
        if (chemin.isEmpty() && (AvecGestionnaire || std::string_view(nom) != "openbox")) {
            Pourquoi = QStringLiteral("%1 manque (tools/setup l'installe)").arg(QLatin1String(nom));
            return nullptr;
        }
    std::unique_ptr<ServeurX> serveur(new ServeurX);
    int tube[2];
    if (pipe2(tube, O_CLOEXEC) != 0) {
        Pourquoi = QStringLiteral("pipe2 a échoué");
        return nullptr;
    }
    // The write end is left open across exec for Xvfb alone.
    fcntl(tube[1], F_SETFD, 0);
    serveur->xvfb_ = Lancer(xvfb,
                            {QStringLiteral("-displayfd"), QString::number(tube[1]), QStringLiteral("-screen"),
                             QStringLiteral("0"), qEnvironmentVariable("QV_ECRAN_X", QStringLiteral("1366x768x24")), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")},
                            tube[1]);
    close(tube[1]);
    const QByteArray numero = LireAffichage(tube[0], 10000);
    close(tube[0]);
    if (numero.isEmpty()) {
        Pourquoi = QStringLiteral("Xvfb n'a pas donné d'affichage");
        return nullptr;
    }
    serveur->affichage_ = ':' + numero;
    qputenv("DISPLAY", serveur->affichage_);
    if (!AvecGestionnaire) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        Pourquoi.clear();
        return serveur;
    }
    // openbox reads its settings from the system's files only, whatever
    // the user running the tests has made of his own.
    const QByteArray maison = QFile::encodeName(serveur->maison_.path());
    // It runs its start-up command once it manages the screen, the windows
    // mapped before included; until then a window may open unmanaged.
    const QString pret = serveur->maison_.filePath(QStringLiteral("pret"));
    serveur->openbox_ = Lancer(openbox,
                               {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                QStringLiteral("touch ") + pret},
                               -1, {{"XDG_CONFIG_HOME", maison + "/config"}, {"XDG_CACHE_HOME", maison + "/cache"}});
    QElapsedTimer duree;
    duree.start();
    while (!QFile::exists(pret)) {
        if (duree.elapsed() > 10000) {
            Pourquoi = QStringLiteral("openbox n'a pas pris l'écran %1").arg(QString::fromLatin1(serveur->affichage_));
            return nullptr;
        }
        QThread::msleep(20);
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    Pourquoi.clear();
    return serveur;
}

ServeurX::~ServeurX()
{
    pid_t openbox = openbox_;
    pid_t xvfb = xvfb_;
    Terminer(openbox);
    Terminer(xvfb);
}

} // namespace qvtest
