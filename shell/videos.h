#pragma once
// The how-to videos: each is played in the web browser through a page the
// program writes into the "videos" folder of the folder it writes in, which
// is the one beside the program, next to the player and the pages installed
// with the videos, unless the program's folder cannot be written.
#include <QByteArray>
#include <QString>

namespace qv {

inline const QString kNomPageVideo = QStringLiteral("videosqv.htm");
inline const QString kNomLecteurVideo = QStringLiteral("llp3.jar");
inline const QString kVideosIndisponibles =
    QStringLiteral("Les vidéos ne sont pas disponibles sur Quarvelo module Vurorer.");

// The program folder's "videos" folder, with a final '/', spelt as it is on
// disk when it exists in another case ("Videos").
QString DossierVideos();
// The player "llp3.jar" is installed, whatever the case of its name: the
// video menu and the video commands ask this one question.
bool LecteurVideoPresent();
// The second warning of a missing player, with the web site's address.
QString MessageVideosInaccessibles();
// The page that plays the video Demo: twenty lines ended by CR LF, in
// Windows-1252. A page written away from the player (DossierLecteur, the
// installed "videos" folder) has one line more, which names that folder as
// the base of its links.
QByteArray TextePageVideo(const QString& Demo, const QString& DossierLecteur = QString());

// Writes the page of video Numero (an index of NomsVideos) into
// DossierEcritureProgramme() + "videos/" and has the browser show it. A
// missing player or video page is said and nothing is written; false then,
// or when the page cannot be written.
bool OuvrirVideo(int Numero);

} // namespace qv
