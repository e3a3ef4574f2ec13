#pragma once
// The roads by which a text reaches an edit box, as the user takes them:
// keys, an input method's commit, Ctrl+V, the context menu's paste, a drop.
#include "commun/attentes.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace qvtest {

struct RouteSaisie
{
    const char* Nom;
    std::function<void(QWidget*, const QString&)> Saisir;
};

// The widget that takes the events: a memo's viewport for the mouse.
inline QWidget* CibleSouris(QWidget* Boite)
{
    if (auto* zone = Boite->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport")))
        return zone;
    return Boite;
}

// Ctrl and a letter as a keyboard sends them: their text is the control
// character. QTest gives the letter itself, which a box's own typing rule
// (a stop at so many characters) would take for a character typed.
inline void ToucheControle(QWidget* Boite, Qt::Key Lettre)
{
    const QChar controle(static_cast<char16_t>(Lettre - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Click, Boite, Lettre, QString(controle), Qt::ControlModifier);
}

inline std::vector<RouteSaisie> RoutesSaisie()
{
    return {
        {"touches",
         [](QWidget* Boite, const QString& Texte) {
             // One key per character, a surrogate pair as one key.
             for (qsizetype i = 0; i < Texte.size(); ++i) {
                 const qsizetype n = Texte[i].isHighSurrogate() && i + 1 < Texte.size() ? 2 : 1;
                 QTest::sendKeyEvent(QTest::Click, Boite, Qt::Key_unknown, Texte.mid(i, n), Qt::NoModifier);
                 i += n - 1;
             }
         }},
        {"methode de saisie",
         [](QWidget* Boite, const QString& Texte) {
             QInputMethodEvent preedition(Texte, {});
             QApplication::sendEvent(Boite, &preedition);
             QInputMethodEvent validation;
             validation.setCommitString(Texte);
             QApplication::sendEvent(Boite, &validation);
         }},
        {"Ctrl+V",
         [](QWidget* Boite, const QString& Texte) {
             QApplication::clipboard()->setText(Texte);
             QTest::keyClick(Boite, Qt::Key_V, Qt::ControlModifier);
         }},
        {"menu contextuel",
         [](QWidget* Boite, const QString& Texte) {
             QApplication::clipboard()->setText(Texte);
             // The menu may be waited for: its paste is chosen once it shows.
             bool choisi = false;
             qvtest::PlusTard([&choisi] {
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 if (!menu)
                     return;
                 // The paste item, known by its shortcut whatever the language.
                 const QString raccourci = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
                 for (QAction* action : menu->actions())
                     if (!choisi && action->text().endsWith(QLatin1Char('\t') + raccourci)) {
                         choisi = true;
                         action->trigger();
                     }
                 menu->close();
             });
             QContextMenuEvent evenement(QContextMenuEvent::Mouse, QPoint(2, 2), Boite->mapToGlobal(QPoint(2, 2)));
             QApplication::sendEvent(CibleSouris(Boite), &evenement);
             // A menu left open (not waited for) is chosen from here.
             QApplication::processEvents();
             QApplication::processEvents();
             if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                 menu->close();
             EXPECT_TRUE(choisi);
         }},
        {"glisser-deposer",
         [](QWidget* Boite, const QString& Texte) {
             QMimeData donnees;
             donnees.setText(Texte);
             QWidget* cible = CibleSouris(Boite);
             const QPointF point(cible->width() - 2, 4);
             QDragEnterEvent entree(point.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(cible, &entree);
             QDragMoveEvent deplacement(point.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(cible, &deplacement);
             QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(cible, &depot);
         }},
    };
}

} // namespace qvtest
