#pragma once
#include "platform/boitemessage.h"

#include <memory>

class QFont;
class QMessageBox;

namespace qv {

// The least width of a box whose title reads whole: the title, as title bars
// draw it (bold), and the frame's icon and buttons beside it.
int LargeurTitreBoite(const QString& Titre, const QFont& Police);

// The box Afficher shows, built and sized but not run, so its look can be checked.
std::unique_ptr<QMessageBox> CreerBoiteMessage(TypeMessage type, const QString& texte, BoutonsMessage boutons,
                                               QWidget* parent);

// The program's implementation, on QMessageBox.
class BoiteMessageQt : public IBoiteMessage
{
public:
    ReponseMessage Afficher(TypeMessage type, const QString& texte, BoutonsMessage boutons,
                            QWidget* parent) override;
};

} // namespace qv
