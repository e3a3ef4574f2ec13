/*
 * Stores a grid of texts sparsely and offers its rows and columns as string lists. Donnees holds
 * rows made of blocks of cells, created at the first non-empty write; each block's Remplies has
 * one bit per filled cell, which must change together with the text. Views hold no text: they
 * translate a position into a cell and work on the grid itself, so they follow it as it changes.
 * The row and column counts are kept apart from the storage, which may reach beyond them.
 */
#include "tables/grillechaine.h"

#include <algorithm>
#include <bit>

namespace qv {

namespace {

const QString MessageOperationInterdite
    = QStringLiteral("Impossible d'insérer ou de supprimer les lignes de la grille");

} // namespace

EInvalidGridOperation::EInvalidGridOperation(const QString& Message)
    : std::runtime_error(Message.toUtf8().toStdString())
{
}

// ---- View ------------------------------------------------------------------

std::pair<int, int> TStringGridStringsFC::CalculerXY(int Position) const
{
    // The sign of Index tells the kind of view: 3 is row 2, -3 is column 2, and 0 is the null
    // view, whose column -1 makes Get read empty and SetCellule ignore the write.
    if (Index == 0)
        return { -1, -1 };
    if (Index < 0)
        return { -Index - 1, Position };
    return { Position, Index - 1 };
}

int TStringGridStringsFC::Count() const
{
    if (Index == 0)
        return 0;
    return Index < 0 ? Grille->NombreLignes() : Grille->NombreColonnes();
}

QString TStringGridStringsFC::Get(int Position) const
{
    const auto [col, row] = CalculerXY(Position);
    if (col < 0)
        return QString();
    return Grille->GetCellule(col, row);
}

void TStringGridStringsFC::Put(int Position, const QString& S)
{
    const auto [col, row] = CalculerXY(Position);
    Grille->SetCellule(col, row, S);
}

int TStringGridStringsFC::Add(const QString& S)
{
    // Fills the first empty cell instead of lengthening the view, whose size is the grid's; -1
    // means that no cell was empty.
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        if (Get(i).isEmpty()) {
            Put(i, S);
            return i;
        }
    }
    return -1;
}

void TStringGridStringsFC::Clear()
{
    // Storage is by row, so a row is dropped whole, even past the column count, while a column is
    // emptied cell by cell.
    if (Index > 0) {
        Grille->ViderLigne(Index - 1);
    } else if (Index < 0) {
        for (int i = Count() - 1; i >= 0; --i)
            Grille->ViderCellule(-Index - 1, i);
    }
}

void TStringGridStringsFC::Delete(int)
{
    throw EInvalidGridOperation(MessageOperationInterdite);
}

void TStringGridStringsFC::Insert(int, const QString&)
{
    throw EInvalidGridOperation(MessageOperationInterdite);
}

void TStringGridStringsFC::Assign(const QStringList& Source)
{
    // The shorter side sets the length; cells beyond it keep their texts.
    const int n = std::min(static_cast<int>(Source.size()), Count());
    for (int i = 0; i < n; ++i)
        Put(i, Source.at(i));
}

void TStringGridStringsFC::Assign(const TStringGridStringsFC& Source)
{
    if (&Source == this)
        return;
    const int n = std::min(Source.Count(), Count());
    for (int i = 0; i < n; ++i)
        Put(i, Source.Get(i));
}

// ---- Matrix ----------------------------------------------------------------

TGrilleChaine::TGrilleChaine()
{
    Initialiser();
}

TGrilleChaine::~TGrilleChaine() = default;

// Also destroys the views, so references from GetLigne and GetColonne end here; Vider leaves them
// valid.
void TGrilleChaine::Initialiser()
{
    Donnees.clear();
    Lignes.clear();
    Colonnes.clear();
}

// Null stands for a cell never stored: the row, its block or both may be absent. Col is not
// checked against the column count.
const QString* TGrilleChaine::CelluleStockee(int Col, int Row) const
{
    if (Col < 0 || Row < 0 || Row >= static_cast<int>(Donnees.size()))
        return nullptr;
    const LigneDonnees* ligne = Donnees[static_cast<std::size_t>(Row)].get();
    if (!ligne)
        return nullptr;
    const std::size_t bloc = static_cast<std::size_t>(Col / TailleBloc);
    if (bloc >= ligne->size() || !(*ligne)[bloc])
        return nullptr;
    return &(*ligne)[bloc]->Cellules[static_cast<std::size_t>(Col % TailleBloc)];
}

QString TGrilleChaine::GetCellule(int Col, int Row) const
{
    const QString* cellule = CelluleStockee(Col, Row);
    return cellule ? *cellule : QString();
}

bool TGrilleChaine::CelluleVide(int Col, int Row) const
{
    const QString* cellule = CelluleStockee(Col, Row);
    return !cellule || cellule->isEmpty();
}

// Returns Debut - 1 when nothing in Debut..Fin is filled, with a negative Debut taken as 0. The
// search goes back from Fin block by block, so an absent block is skipped in one step.
int TGrilleChaine::DerniereColonneRemplie(int Row, int Debut, int Fin) const
{
    Debut = std::max(Debut, 0);
    if (Row < 0 || Row >= static_cast<int>(Donnees.size()) || Fin < Debut)
        return Debut - 1;
    const LigneDonnees* ligne = Donnees[static_cast<std::size_t>(Row)].get();
    if (!ligne)
        return Debut - 1;
    int col = Fin;
    while (col >= Debut) {
        const std::size_t bloc = static_cast<std::size_t>(col / TailleBloc);
        const int origine = col - col % TailleBloc;
        const int premiere = std::max(Debut, origine);
        if (bloc < ligne->size() && (*ligne)[bloc]) {
            // The bits of columns premiere .. col of this block.
            const int haut = col - origine;
            const int bas = premiere - origine;
            // Columns 2 to 5 give 111111 less the two low bits, 111100 in binary; with cells 1 and
            // 4 filled, bit 4 remains, 59 zeros lead it and 63 - 59 gives column 4. Bit 63 is a
            // case of its own because shifting a 64-bit value by 64 is undefined.
            uint64_t masque = haut == 63 ? ~uint64_t{0} : (uint64_t{1} << (haut + 1)) - 1;
            masque &= ~((uint64_t{1} << bas) - 1);
            const uint64_t remplies = (*ligne)[bloc]->Remplies & masque;
            if (remplies)
                return origine + 63 - std::countl_zero(remplies);
        }
        col = premiere - 1;
    }
    return Debut - 1;
}

void TGrilleChaine::SetCellule(int Col, int Row, const QString& Value)
{
    if (Col < 0 || Row < 0)
        return;
    if (Value.isEmpty()) {
        // An empty text is what an unwritten cell reads: no storage needed.
        ViderCellule(Col, Row);
        return;
    }
    LigneDonnees& ligne = AssurerLigneDonnees(Row);
    const std::size_t bloc = static_cast<std::size_t>(Col / TailleBloc);
    if (bloc >= ligne.size())
        ligne.resize(bloc + 1);
    if (!ligne[bloc])
        ligne[bloc] = std::make_unique<Bloc>();
    const std::size_t i = static_cast<std::size_t>(Col % TailleBloc);
    ligne[bloc]->Cellules[i] = Value;
    ligne[bloc]->Remplies |= uint64_t{1} << i;
}

void TGrilleChaine::ViderCellule(int Col, int Row)
{
    if (QString* cellule = CelluleStockee(Col, Row)) {
        cellule->clear();
        LigneDonnees& ligne = *Donnees[static_cast<std::size_t>(Row)];
        ligne[static_cast<std::size_t>(Col / TailleBloc)]->Remplies &= ~(uint64_t{1} << (Col % TailleBloc));
    }
}

void TGrilleChaine::ViderLigne(int Row)
{
    if (Row >= 0 && Row < static_cast<int>(Donnees.size()) && Donnees[static_cast<std::size_t>(Row)])
        Donnees[static_cast<std::size_t>(Row)]->clear();
}

// Index must not be negative, which SetCellule checks. Rows sit behind pointers, so growing
// Donnees does not move those already there.
TGrilleChaine::LigneDonnees& TGrilleChaine::AssurerLigneDonnees(int Index)
{
    const std::size_t i = static_cast<std::size_t>(Index);
    if (i >= Donnees.size())
        Donnees.resize(i + 1);
    if (!Donnees[i])
        Donnees[i] = std::make_unique<LigneDonnees>();
    return *Donnees[i];
}

TStringGridStringsFC& TGrilleChaine::AssurerVue(int Index, bool EstColonne)
{
    if (Index < 0)
        return VueNulle; // no such row or column: an empty view of length 0
    auto& vues = EstColonne ? Colonnes : Lignes;
    const std::size_t i = static_cast<std::size_t>(Index);
    if (i >= vues.size())
        vues.resize(i + 1);
    // Views are made on first request and held by pointer, so references handed out stay valid
    // when the vector grows. The offset of one keeps 0 free for the null view: column 0 is -1, row
    // 0 is 1.
    if (!vues[i])
        vues[i] = std::make_unique<TStringGridStringsFC>(this, EstColonne ? -Index - 1 : Index + 1);
    return *vues[i];
}

TStringGridStringsFC& TGrilleChaine::GetColonne(int Index)
{
    return AssurerVue(Index, true);
}

TStringGridStringsFC& TGrilleChaine::GetLigne(int Index)
{
    return AssurerVue(Index, false);
}

// Duplicates the blocks themselves, so the two grids share no storage; this grid's row and column
// counts and its views stay as they were.
void TGrilleChaine::CopierCellules(const TGrilleChaine& Source)
{
    // Without this test, copying a grid onto itself would clear the source first.
    if (&Source == this)
        return;
    Donnees.clear();
    Donnees.resize(Source.Donnees.size());
    for (std::size_t row = 0; row < Source.Donnees.size(); ++row) {
        const LigneDonnees* ligne = Source.Donnees[row].get();
        if (!ligne)
            continue;
        auto copie = std::make_unique<LigneDonnees>(ligne->size());
        for (std::size_t bloc = 0; bloc < ligne->size(); ++bloc)
            if ((*ligne)[bloc])
                (*copie)[bloc] = std::make_unique<Bloc>(*(*ligne)[bloc]);
        Donnees[row] = std::move(copie);
    }
}

void TGrilleChaine::Vider()
{
    Donnees.clear();
    NombreColonnes_ = ColonnesInitiales;
    NombreLignes_ = LignesInitiales;
}

} // namespace qv
