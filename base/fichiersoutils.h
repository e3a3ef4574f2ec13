#pragma once
// File and folder helpers of the data-set procedures: copy without
// overwrite, tree deletion, sizes by mask, the year folders, the temporary
// folder, document extensions, XML clearing and colour shading.
#include "platform/couleurs.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QByteArray;
class QDomDocument;
class QDomNode;

namespace qv {

// The path without its final '/' (the root "/" stays as it is): the form
// a folder is tested as a link under, and that names built from it follow.
QString SansSeparateurFinal(QString Chemin);

// A name from a file or the base, made fit to be a file name in a given
// folder: without a slash, a backslash, ':' or "..", it cannot lead into
// another one.
QString NomSansChemin(QString Nom);

// Copies Source to Destination; false, and nothing copied, when Destination
// already exists (names compared ignoring case), when Source is not a
// regular file of at most kTailleMaxFichier bytes, or when the copy fails.
bool CopierFichier(const QString& Source, const QString& Destination);

// Deletes the tree of Dossier (final '/'), marked files included. A symbolic
// link is removed as a link: what it points to is never touched. Pending
// events are processed after each entry; failures are ignored.
void SupprimerDossier(const QString& Dossier);

// A file name against a Windows mask ('*', '?', a final ".*" that also
// matches a name without extension), ignoring case.
bool CorrespondMasque(const QString& Nom, const QString& Masque);

// Sum of the sizes of the entries of the path mask (folder + mask), in
// bytes. Kept to 32 bits for the callers, but held at the largest value
// rather than wrapping to a negative size.
int32_t GetTailleFichiers(const QString& Masque);

// The mounted removable volumes (USB keys, CDs, diskettes) the user can
// choose as the medium, with a final '/'.
QStringList VolumesAmovibles();

// True when the folder chosen as the medium can be read and its volume
// reports a size.
bool TesterSupport(const QString& Dossier);
// The medium test as the commands call it: it only answers, and the caller
// beeps (BipDefaut) when the medium is missing.
inline bool TesterLecteur(const QString& Dossier) { return TesterSupport(Dossier); }

// The folders DossierEcritureProgramme() + "QVA" + X and "BD" + X inside it, created
// when missing; a warning and false when one cannot be created.
bool CreerDossiersBase(const QString& X);

// Deletes CheminTemp with its content, then creates it again (mode 0700).
void ViderDossierTemp();

// The path of a document of kind Genre (1 to 8) with its extension; an
// empty file name takes the default name of the kind.
QString ForcerExtensionDocument(const QString& Chemin, int Genre);

// Empties an XML document before it is rebuilt: depth first, without
// recursion, so a deep tree costs no stack.
void ViderNoeudXML(QDomNode& Noeud);
void ViderDocumentXML(QDomDocument& Document);

// The deepest nesting of elements the XML files of a data set and of the
// program folder may have ("simul.qv" and "Iniphoto.xml" have four levels,
// "PhotosA.xml" two). A document is built and freed by recursion, one level
// per call, and its building time grows with the square of the depth: a
// deeper file is no real one, and is refused before it is built.
constexpr int kProfondeurMaxXML = 32;

// What QDomDocument::setContent does (no namespace processing), once a
// first pass that keeps no tree has found no element nested deeper than
// kProfondeurMaxXML. A deeper file gives false, Message saying so, with the
// line and column of the first element too deep; a malformed one, the
// parser's own message.
bool AnalyserDocumentXML(QDomDocument& Document, const QByteArray& Contenu, QString* Message = nullptr,
                         int* Ligne = nullptr, int* Colonne = nullptr);
bool AnalyserDocumentXML(QDomDocument& Document, const QString& Contenu, QString* Message = nullptr,
                         int* Ligne = nullptr, int* Colonne = nullptr);

// Each of red, green and blue lowered (raised) by Ecart when it is above
// Ecart (below 255 - Ecart); the result is a plain RGB colour.
TColor AssombrirCouleur(TColor Couleur, uint8_t Ecart);
TColor EclaircirCouleur(TColor Couleur, uint8_t Ecart);

// Display name of the origin of the student base (Options.SourceBaseEleves).
QString GetNomSourceImport(int Code);

// Angle of the vector (DX, DY) in tenths of a degree, -900 to 900, whatever
// the sign of DX; slants chart labels. The null vector gives 0.
int CalculerAngle(int DX, int DY);

} // namespace qv
