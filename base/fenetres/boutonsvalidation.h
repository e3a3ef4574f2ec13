#pragma once
// The row of buttons under a small dialog's boxes: help at the start,
// "&OK" (btnOK) and "Annuler" (btnAnnuler) at the end. Neither is a default
// button: Enter belongs to the boxes, which press OK only when they may.
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace qv {

QHBoxLayout* LigneBoutonsValidation(QWidget* Parent, QPushButton*& OK, QPushButton*& Annuler);

} // namespace qv
