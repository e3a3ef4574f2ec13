#pragma once
// The string matrix under every grade-table document: cells addressed by
// (column, row), any row or column also reachable as a view that reads and
// writes it like a list of strings. Nothing is drawn or validated here.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qv {

class TGrilleChaine;

// Raised by the views, whose length is the matrix's count and never changes.
class EInvalidGridOperation : public std::runtime_error
{
public:
    explicit EInvalidGridOperation(const QString& Message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// One row (Index > 0: row Index-1) or one column (Index < 0: column
// -Index-1) of a matrix, owned by that matrix.
class TStringGridStringsFC
{
public:
    TStringGridStringsFC(TGrilleChaine* Grille, int Index)
        : Grille(Grille)
        , Index(Index)
    {
    }

    int Count() const;
    QString Get(int Position) const;
    QString operator[](int Position) const { return Get(Position); }
    void Put(int Position, const QString& S);
    // The first empty position receives S; -1 when the view is full.
    int Add(const QString& S);
    void Clear();
    [[noreturn]] void Delete(int Position);
    [[noreturn]] void Insert(int Position, const QString& S);
    // Copies as many strings as both lengths allow, position by position.
    void Assign(const QStringList& Source);
    void Assign(const TStringGridStringsFC& Source);
    // Objects are never kept.
    void* GetObject(int) const { return nullptr; }
    void PutObject(int, void*) { }

    std::pair<int, int> CalculerXY(int Position) const;

    TGrilleChaine* const Grille;
    const int Index;
};

class TGrilleChaine
{
public:
    TGrilleChaine();
    virtual ~TGrilleChaine();
    TGrilleChaine(const TGrilleChaine&) = delete;
    TGrilleChaine& operator=(const TGrilleChaine&) = delete;

    // Any column and row from 0 up, whatever the counts say.
    QString GetCellule(int Col, int Row) const;
    // GetCellule(Col, Row).isEmpty() without copying the text: the column
    // counts ask it of every cell of a column.
    bool CelluleVide(int Col, int Row) const;
    // The last column from Debut to Fin of row Row holding a text, Debut - 1
    // when none does; the blocks never written are skipped whole.
    int DerniereColonneRemplie(int Row, int Debut, int Fin) const;
    void SetCellule(int Col, int Row, const QString& Value);

    TStringGridStringsFC& GetColonne(int Index);
    TStringGridStringsFC& GetLigne(int Index);
    void SetColonne(int Index, const QStringList& Source) { GetColonne(Index).Assign(Source); }
    void SetColonne(int Index, const TStringGridStringsFC& Source) { GetColonne(Index).Assign(Source); }
    void SetLigne(int Index, const QStringList& Source) { GetLigne(Index).Assign(Source); }
    void SetLigne(int Index, const TStringGridStringsFC& Source) { GetLigne(Index).Assign(Source); }

    // The counts only give the views their length; below 1 becomes 1.
    int NombreColonnes() const { return NombreColonnes_; }
    int NombreLignes() const { return NombreLignes_; }
    void SetNombreColonnes(int N) { NombreColonnes_ = N < 1 ? 1 : N; }
    void SetNombreLignes(int N) { NombreLignes_ = N < 1 ? 1 : N; }

    // Every stored cell is emptied, whatever its row, so that a reused
    // document never carries a cell of the previous table; counts back to
    // 420 x 62. Views stay valid.
    void Vider();

    TStringGridStringsFC& AssurerVue(int Index, bool EstColonne);

    // Every stored cell of Source, whatever the counts say, replaces this
    // matrix's cells; the counts and the views stay as they are.
    void CopierCellules(const TGrilleChaine& Source);

    static constexpr int ColonnesInitiales = 420;
    static constexpr int LignesInitiales = 62;

protected:
    void Initialiser();

private:
    friend class TStringGridStringsFC;

    // A row is stored in blocks of columns, allocated on the first write in
    // them: memory follows the cells written and a read never allocates.
    static constexpr int TailleBloc = 64;
    struct Bloc
    {
        std::array<QString, TailleBloc> Cellules;
        // Bit i set when cell i holds a text: the column counts find the
        // last written column of a row without reading the cells.
        uint64_t Remplies = 0;
    };
    using LigneDonnees = std::vector<std::unique_ptr<Bloc>>;

    LigneDonnees& AssurerLigneDonnees(int Index);
    // The stored text of a cell, nullptr where nothing was ever allocated.
    const QString* CelluleStockee(int Col, int Row) const;
    QString* CelluleStockee(int Col, int Row)
    {
        return const_cast<QString*>(std::as_const(*this).CelluleStockee(Col, Row));
    }
    void ViderLigne(int Row);
    void ViderCellule(int Col, int Row);

    std::vector<std::unique_ptr<LigneDonnees>> Donnees;
    std::vector<std::unique_ptr<TStringGridStringsFC>> Lignes;
    std::vector<std::unique_ptr<TStringGridStringsFC>> Colonnes;
    TStringGridStringsFC VueNulle { this, 0 };
    int NombreLignes_ = LignesInitiales;
    int NombreColonnes_ = ColonnesInitiales;
};

} // namespace qv
