#pragma once
#include "platform/boitemessage.h"

namespace qv {

// The program's implementation, on QMessageBox.
class BoiteMessageQt : public IBoiteMessage
{
public:
    ReponseMessage Afficher(TypeMessage type, const QString& texte, BoutonsMessage boutons,
                            QWidget* parent) override;
};

} // namespace qv
