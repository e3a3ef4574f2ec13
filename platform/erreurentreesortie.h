#pragma once
// An input or output failure that a reader or writer leaves to its caller,
// as the table lists and teaching teams do: the caller reports it at its
// own boundary, with its own message, followed by Texte().
#include <QString>

#include <stdexcept>

namespace qv {

class ErreurEntreeSortie : public std::runtime_error
{
public:
    // Chemin: the file concerned; TexteSysteme: the system's text, French.
    ErreurEntreeSortie(const QString& Chemin, const QString& TexteSysteme);

    const QString& Chemin() const { return chemin_; }
    const QString& Texte() const { return texte_; }

private:
    QString chemin_;
    QString texte_;
};

// The system's text of a record file that ends before its header and count
// say it should.
inline const QString kLectureAuDelaFin = QStringLiteral("Lecture au-delà de la fin du fichier.");

} // namespace qv
