#pragma once
// The how-to videos: each is played in the web browser through a page the
// program writes into the "videos" folder beside the program, next to the
// player and the pages installed with the videos.
#include <QByteArray>
#include <QString>

#include <array>

namespace qv {

struct VideoAide
{
    const char* Fichier; // the video's own page, which must be installed
    const char* Demo;    // the name the page's script plays
};

inline constexpr std::array<VideoAide, 17> kVideosAide = {{
    {"vdbajel.htm", "vdbajel"},     {"vdbspel.htm", "vdbspel"},   {"vdbajelr.htm", "vdbajelr"},
    {"vdbspelr.htm", "vdbspelr"},   {"vdbfcla.htm", "vdbfcla"},   {"vtbrpcol.htm", "vtbrpcol"},
    {"vtbsm.htm", "vtbsm"},         {"vtbdvimp.htm", "vtbdvimp"}, {"vtbneut.htm", "vtbneut"},
    {"vtbfgtt.htm", "vtbfgtt"},     {"vtbajEx.htm", "vtbajEx"},   {"vtbbqap.htm", "vtbbqap"},
    {"vstasmp.htm", "vstasmp"},     {"vstepsmat.htm", "vstepsmat"}, {"vstajli.htm", "vstajli"},
    {"vstspli.htm", "vstspli"},     {"vstmper.htm", "vstmper"},
}};

inline const QString kNomPageVideo = QStringLiteral("videosqv.htm");
inline const QString kNomLecteurVideo = QStringLiteral("llp3.jar");
inline const QString kVideosIndisponibles =
    QStringLiteral("Les vidéos ne sont pas disponibles sur Quarvelo module Vurorer.");

// The program folder's "videos" folder, with a final '/'.
QString DossierVideos();
// The second warning of a missing player, with the web site's address.
QString MessageVideosInaccessibles();
// The page that plays the video Demo: twenty lines ended by CR LF, in
// Windows-1252.
QByteArray TextePageVideo(const QString& Demo);

// Writes the page of video Numero (an index of kVideosAide) and has the
// browser show it. A missing player or video page is said and nothing is
// written; false then, or when the page cannot be written.
bool OuvrirVideo(int Numero);

} // namespace qv
