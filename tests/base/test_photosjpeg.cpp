// The JPEG decoder of the photos against files from outside: a header that
// announces a huge picture in a few bytes, a file cut short, corrupt data.
// Memory is measured in a child process, whose peak starts at its size at
// the fork, under an address-space limit so a runaway decoder fails there
// instead of filling the machine.
#include "commun/dossiertest.h"

#include "base/photos.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <limits>

using namespace qv;

namespace {

QByteArray JpegQt(int Largeur, int Hauteur, bool Progressif)
{
    QImage image(Largeur, Hauteur, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "jpeg");
    ecrivain.setProgressiveScanWrite(Progressif);
    EXPECT_TRUE(ecrivain.write(image));
    return octets;
}

// The frame header (SOF0 or SOF2) made to announce another size: height
// then width, big-endian, after the marker, the length and the precision.
QByteArray Annoncer(QByteArray Jpeg, int Largeur, int Hauteur)
{
    for (qsizetype i = 2; i + 9 < Jpeg.size(); ++i) {
        const auto marqueur = static_cast<unsigned char>(Jpeg[i + 1]);
        if (static_cast<unsigned char>(Jpeg[i]) == 0xFF && (marqueur == 0xC0 || marqueur == 0xC2)) {
            Jpeg[i + 5] = static_cast<char>(Hauteur >> 8);
            Jpeg[i + 6] = static_cast<char>(Hauteur & 0xFF);
            Jpeg[i + 7] = static_cast<char>(Largeur >> 8);
            Jpeg[i + 8] = static_cast<char>(Largeur & 0xFF);
            return Jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return Jpeg;
}

long ChampStatus(const char* Champ)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char ligne[256];
    long valeur = -1;
    const std::size_t longueur = std::strlen(Champ);
    while (std::fgets(ligne, sizeof ligne, f))
        if (std::strncmp(ligne, Champ, longueur) == 0)
            valeur = std::atol(ligne + longueur);
    std::fclose(f);
    return valeur;
}

struct Mesure
{
    int Largeur = -1; // 0: no photo
    int Hauteur = -1;
    long PicVirtuelKo = -1; // peak address space above the size at the start
    long PicResidentKo = -1;
};

Mesure Decoder(const QString& Fichier, const TBornesJpeg& Bornes = BornesJpeg())
{
    int tube[2];
    if (pipe(tube) != 0)
        return {};
    const pid_t fils = fork();
    if (fils == 0) {
        close(tube[0]);
        Mesure m;
        const long taille = ChampStatus("VmSize:");
        const long resident = ChampStatus("VmRSS:");
        const rlimit limite { static_cast<rlim_t>(taille + 1'500'000) * 1024,
            static_cast<rlim_t>(taille + 1'500'000) * 1024 };
        setrlimit(RLIMIT_AS, &limite);
        const QImage image = LireImageJpeg(Fichier, Bornes);
        m.Largeur = image.width();
        m.Hauteur = image.height();
        m.PicVirtuelKo = ChampStatus("VmPeak:") - taille;
        m.PicResidentKo = ChampStatus("VmHWM:") - resident;
        [[maybe_unused]] const auto ecrit = write(tube[1], &m, sizeof m);
        _exit(0);
    }
    close(tube[1]);
    Mesure m;
    if (read(tube[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m))
        m = {};
    close(tube[0]);
    int statut = 0;
    waitpid(fils, &statut, 0);
    return m;
}

constexpr long kPicMaxKo = 150 * 1024;

class PhotosJpegTest : public ::testing::Test
{
protected:
    QString ecrire(const QString& Nom, const QByteArray& Octets)
    {
        const QString chemin = dossier_.chemin() + Nom;
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Octets);
        return chemin;
    }
    qvtest::DossierTest dossier_;
};

TEST_F(PhotosJpegTest, UnEnTeteGeantEstRefuseSansRemplirLaMemoire)
{
    struct Cas
    {
        const char* Nom;
        bool Progressif;
        int Largeur;
        int Hauteur;
    };
    const Cas cas[] = {
        { "progressif 20000 x 20000", true, 20000, 20000 },
        { "progressif 60000 x 60000", true, 60000, 60000 },
        { "sequentiel 60000 x 60000", false, 60000, 60000 },
        { "sequentiel 20000 x 20000", false, 20000, 20000 },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QByteArray petit = JpegQt(16, 16, c.Progressif);
        const Mesure m = Decoder(ecrire(QStringLiteral("geant.jpg"), Annoncer(petit, c.Largeur, c.Hauteur)));
        EXPECT_EQ(m.Largeur, 0);
        EXPECT_GE(m.PicVirtuelKo, 0);
        EXPECT_LT(m.PicVirtuelKo, kPicMaxKo);
        std::printf("[ mesure ] %s (%lld octets) : pic %ld Ko virtuels, %ld Ko résidents\n", c.Nom,
            static_cast<long long>(petit.size()), m.PicVirtuelKo, m.PicResidentKo);
    }
}

// Each bound alone, the others lifted: a progressive header announcing 9000
// x 9000 pixels in a few bytes (its coefficients would take about 240 MB)
// is refused by the header check, or by the decoder's memory bound, before
// the buffer is allocated.
TEST_F(PhotosJpegTest, ChaqueBorneRefuseSeuleUnEnTeteGeant)
{
    constexpr unsigned long long kSansBorne = std::numeric_limits<unsigned long long>::max();
    const TBornesJpeg programme = BornesJpeg();
    const struct {
        const char* Nom;
        TBornesJpeg Bornes;
    } cas[] = {
        { "en-tete", { programme.OctetsCoefficients, kSansBorne, std::numeric_limits<long>::max() } },
        { "memoire", { kSansBorne, kSansBorne, programme.Memoire } },
    };
    const QString geant
        = ecrire(QStringLiteral("geant.jpg"), Annoncer(JpegQt(16, 16, true), 9000, 9000));
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const Mesure m = Decoder(geant, c.Bornes);
        EXPECT_EQ(m.Largeur, 0);
        EXPECT_GE(m.PicVirtuelKo, 0);
        EXPECT_LT(m.PicVirtuelKo, kPicMaxKo);
    }
}

TEST_F(PhotosJpegTest, UneGrandePhotoEstLueReduiteSousLaBorne)
{
    // 15 million pixels, progressive: read at half its size.
    const Mesure m = Decoder(ecrire(QStringLiteral("grande.jpg"), JpegQt(4800, 3200, true)));
    EXPECT_EQ(m.Largeur, 2400);
    EXPECT_EQ(m.Hauteur, 1600);
    EXPECT_LT(m.PicVirtuelKo, kPicMaxKo);
    std::printf("[ mesure ] progressif 4800 x 3200 : pic %ld Ko virtuels, %ld Ko résidents\n", m.PicVirtuelKo,
        m.PicResidentKo);
    // A photo within the bound keeps its size and colours.
    const QImage petite = LireImageJpeg(ecrire(QStringLiteral("petite.jpg"), JpegQt(40, 30, true)));
    ASSERT_EQ(petite.size(), QSize(40, 30));
    EXPECT_NEAR(qRed(petite.pixel(20, 15)), 200, 8);
    EXPECT_EQ(qAlpha(petite.pixel(20, 15)), 255);
}

TEST_F(PhotosJpegTest, UnFichierCoupeOuAbimeNeDonnePasDePhoto)
{
    for (const bool progressif : { false, true }) {
        SCOPED_TRACE(progressif ? "progressif" : "sequentiel");
        const QByteArray entier = JpegQt(64, 48, progressif);
        ASSERT_FALSE(LireImageJpeg(ecrire(QStringLiteral("entier.jpg"), entier)).isNull());
        // Cut in its data, or only its end marker missing.
        EXPECT_TRUE(LireImageJpeg(ecrire(QStringLiteral("coupe.jpg"), entier.left(entier.size() / 2))).isNull());
        EXPECT_TRUE(LireImageJpeg(ecrire(QStringLiteral("fin.jpg"), entier.left(entier.size() - 2))).isNull());
        // Bytes that belong to no segment, before the first scan: corrupt data.
        QByteArray ajout = entier;
        const qsizetype scan = ajout.indexOf(QByteArray("\xFF\xDA", 2));
        ASSERT_GT(scan, 0);
        ajout.insert(scan, QByteArray("\x12\x34", 2));
        EXPECT_TRUE(LireImageJpeg(ecrire(QStringLiteral("ajout.jpg"), ajout)).isNull());
    }
}

} // namespace
