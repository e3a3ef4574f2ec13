/*
 * Mounts a second view of a folder, either directly through bindfs or through sshfs talking to a
 * private sshd on the loopback address. The sshfs path writes keys, a server configuration and an
 * ssh wrapper into cles_, starts the sshd, waits until it listens, then mounts. port_ and cles_
 * outlive that setup so that the sshd can be stopped and started again at the same address under a
 * live mount. sshd_ holds the running server's process number, or -1 when there is none.
 */
#include "commun/vuefuse.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>

#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

namespace {

std::string Chemin(const QString& Dossier)
{
    return QFile::encodeName(QDir::cleanPath(Dossier)).toStdString();
}

bool Lancer(const std::string& Commande)
{
    return std::system((Commande + " >/dev/null 2>&1").c_str()) == 0;
}

// A port of 127.0.0.1 that no one listens on now.
int PortLibre()
{
    // Binding with port 0 lets the kernel pick a free port, which getsockname then reads back. The
    // socket is closed before returning, so the port is only free at that moment; 0 means failure.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return 0;
    struct sockaddr_in adresse {};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    int port = 0;
    if (::bind(s, reinterpret_cast<struct sockaddr*>(&adresse), sizeof adresse) == 0
        && ::getsockname(s, reinterpret_cast<struct sockaddr*>(&adresse), &taille) == 0)
        port = ntohs(adresse.sin_port);
    ::close(s);
    return port;
}

// Whether something listens on Port of 127.0.0.1 within a few seconds.
bool Ecoute(int Port)
{
    QElapsedTimer attente;
    attente.start();
    while (attente.elapsed() < 5000) {
        // A fresh socket for each try, since one whose connect failed cannot be relied on for
        // another.
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0)
            return false;
        struct sockaddr_in adresse {};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        adresse.sin_port = htons(uint16_t(Port));
        const bool ouvert = ::connect(s, reinterpret_cast<struct sockaddr*>(&adresse), sizeof adresse) == 0;
        ::close(s);
        if (ouvert)
            return true;
        // 10 ms between tries, for up to 5 s.
        const struct timespec pause {0, 10000000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

} // namespace

VueFuse::VueFuse(const QString& Source, GenreVue Genre, long long DecalageHorloge)
{
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        raison_ = QStringLiteral("no FUSE device here");
        return;
    }
    // Variables set in front of a shell command reach that command alone. The prefix goes to
    // bindfs or sshfs and not to the sshd, so the view's clock shifts while the server's stays. An
    // offset of -3600 ends the prefix with "QV_DECALAGE_HORLOGE=-3600 ".
    const std::string horloge = DecalageHorloge == 0 ? std::string()
                                                     : "LD_PRELOAD='" QV_HORLOGE_DECALEE "' QV_DECALAGE_HORLOGE="
                                                           + std::to_string(DecalageHorloge) + " ";
    if (Genre != GenreVue::Bindfs) {
        montee_ = MonterSshfs(Source, Genre == GenreVue::SshfsSansCache, horloge);
        return;
    }
    montee_ = Lancer(horloge + "bindfs '" + Chemin(Source) + "' '" + Chemin(vue_.chemin()) + "'");
    if (!montee_)
        raison_ = QStringLiteral("no bindfs view can be mounted here (bindfs or FUSE unavailable)");
}

bool VueFuse::MonterSshfs(const QString& Source, bool SansCache, const std::string& Horloge)
{
    const std::string sshd = "/usr/sbin/sshd";
    // Root is required because the mount logs in as root on the loopback sshd.
    if (::geteuid() != 0 || ::access(sshd.c_str(), X_OK) != 0 || !Lancer("command -v sshfs")) {
        raison_ = QStringLiteral("no sshfs view here (root, sshd and sshfs are needed)");
        return false;
    }
    const std::string cles = Chemin(cles_.chemin());
    port_ = PortLibre();
    const int port = port_;
    QFile configuration(cles_.fichier("sshd_config"));
    // sshfs's ssh, which it starts anew at each reconnection, leaves its
    // number where CouperReseau finds it.
    QFile ssh(cles_.fichier("ssh"));
    // exec keeps the shell's process number, so the $$ written just before it is the number of the
    // ssh that replaces the shell. Each new start overwrites the file, leaving the latest one.
    if (!ssh.open(QIODevice::WriteOnly)
        || ssh.write(QStringLiteral("#!/bin/sh\necho $$ > '%1/ssh.pid'\nexec ssh \"$@\"\n")
                         .arg(QString::fromStdString(cles))
                         .toUtf8())
               < 0) {
        raison_ = QStringLiteral("no ssh command for sshfs");
        return false;
    }
    // Closing flushes the script before sshfs has to run it.
    ssh.close();
    ssh.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Empty passphrases let both keys be used with no prompt. The copy of client.pub is the whole
    // list of accepted keys, and port 0 is PortLibre's failure.
    if (port == 0 || !Lancer("ssh-keygen -q -t ed25519 -N '' -f '" + cles + "/hote'")
        || !Lancer("ssh-keygen -q -t ed25519 -N '' -f '" + cles + "/client'")
        || !QFile::copy(cles_.fichier("client.pub"), cles_.fichier("autorisees"))
        || !configuration.open(QIODevice::WriteOnly)) {
        raison_ = QStringLiteral("no keys nor port for a loopback sshd");
        return false;
    }
    configuration.write(QStringLiteral("ListenAddress 127.0.0.1\nPort %1\nHostKey %2/hote\n"
                                       "AuthorizedKeysFile %2/autorisees\nPermitRootLogin prohibit-password\n"
                                       "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\n"
                                       "StrictModes no\nSubsystem sftp internal-sftp\nPidFile none\n")
                            .arg(port)
                            .arg(QString::fromStdString(cles))
                            .toUtf8());
    configuration.close();
    if (!LancerSshd()) {
        raison_ = QStringLiteral("the loopback sshd does not start here");
        return false;
    }
    // -F /dev/null keeps the user's own ssh settings out, and BatchMode makes ssh fail instead of
    // asking a question. The cache options start with a comma because they continue the same -o
    // list.
    const bool monte = Lancer(Horloge + "sshfs -F /dev/null -p " + std::to_string(port) + " -o IdentityFile='" + cles
                              + "/client',StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes"
                              + ",ssh_command='" + cles + "/ssh'" + (SansCache ? ",dir_cache=no,reconnect " : " ")
                              + "'root@127.0.0.1:" + Chemin(Source) + "' '" + Chemin(vue_.chemin()) + "'");
    if (!monte) {
        ArreterSshd();
        raison_ = QStringLiteral("sshfs cannot mount through the loopback sshd here");
    }
    return monte;
}

bool VueFuse::LancerSshd()
{
    const std::string sshd = "/usr/sbin/sshd";
    const std::string cles = Chemin(cles_.chemin());
    // Its privilege separation folder, which a container may lack.
    ::mkdir("/run/sshd", 0755);
    // A child of this process that does not detach: ended and waited for by
    // its number.
    const std::string fichierConfiguration = cles + "/sshd_config";
    const std::string journal = cles + "/journal";
    // -D keeps sshd in the foreground, so the forked child's number stays the server's and can be
    // signalled and waited for.
    sshd_ = ::fork();
    if (sshd_ == 0) {
        ::execl(sshd.c_str(), sshd.c_str(), "-D", "-f", fichierConfiguration.c_str(), "-E", journal.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // A child whose exec failed exits with 127, which shows here only as a port that never
    // answers: Ecoute gives up after 5 s, and ArreterSshd reaps the child.
    if (sshd_ < 0 || !Ecoute(port_)) {
        ArreterSshd();
        return false;
    }
    return true;
}

bool VueFuse::CouperReseau()
{
    if (!montee_ || sshd_ <= 0)
        return false;
    // The server goes first, so an ssh started by a reconnection finds nobody listening. A false
    // result from here on still leaves the sshd stopped.
    ArreterSshd();
    // The ssh sshfs started last, by the number it left: the one that
    // holds the connection.
    QFile numero(cles_.fichier("ssh.pid"));
    bool ok = false;
    const pid_t ssh = numero.open(QIODevice::ReadOnly) ? numero.readAll().trimmed().toInt(&ok) : 0;
    // kill treats 0 and negative numbers as groups of processes, and 1 is init, so only a number
    // above 1 is signalled.
    return ok && ssh > 1 && ::kill(ssh, SIGKILL) == 0;
}

bool VueFuse::RetablirReseau()
{
    // Refused while an sshd is still recorded; the mount itself is left as it is.
    return montee_ && sshd_ <= 0 && LancerSshd();
}

void VueFuse::ArreterSshd()
{
    // Without this test, kill(-1) would signal every process this one may signal. Resetting sshd_
    // after the wait makes a second call do nothing.
    if (sshd_ <= 0)
        return;
    ::kill(sshd_, SIGTERM);
    ::waitpid(sshd_, nullptr, 0);
    sshd_ = -1;
}

VueFuse::~VueFuse()
{
    if (montee_) {
        // The daemon ends with its mount.
        const std::string montage = Chemin(vue_.chemin());
        if (::umount2(montage.c_str(), MNT_DETACH) != 0)
            Lancer("fusermount -u -z '" + montage + "'");
    }
    // After the unmount, so that an sshfs view still has its server while it is taken down.
    ArreterSshd();
}

QStringList FichiersCachesRestants(const QString& Source)
{
    const auto lister = [&] {
        QStringList caches = EntreesSous(
            Source, [](const QString& Nom) { return Nom.startsWith(QStringLiteral(".fuse_hidden")); },
            Chemins::Relatifs);
        caches.sort();
        return caches;
    };
    QElapsedTimer attente;
    attente.start();
    QStringList caches = lister();
    // Lists again every 20 ms and returns as soon as nothing is left, or what remains after 3 s.
    // Sorting gives tests a stable order to compare.
    while (!caches.isEmpty() && attente.elapsed() < 3000) {
        const struct timespec pause {0, 20000000};
        ::nanosleep(&pause, nullptr);
        caches = lister();
    }
    return caches;
}

} // namespace qvtest
