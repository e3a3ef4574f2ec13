// Feeds every file of a corpus folder once to a fuzz target, in name order,
// so a normal build replays the inputs the fuzzers kept. An input that
// crashes ends the run; a folder without inputs fails, as a wrong path would.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Donnees, std::size_t Taille);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <dossier du corpus>\n", argv[0]);
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    const QStringList noms = QDir(dossier).entryList(QDir::Files, QDir::Name);
    int lus = 0;
    for (const QString& nom : noms) {
        QFile fichier(dossier + QLatin1Char('/') + nom);
        if (!fichier.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "illisible : %s\n", qPrintable(fichier.fileName()));
            return 1;
        }
        const QByteArray octets = fichier.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(octets.constData()), std::size_t(octets.size()));
        ++lus;
    }
    std::printf("%d entrées rejouées depuis %s\n", lus, argv[1]);
    return lus > 0 ? 0 : 1;
}
