#pragma once
// Table files for the tests, laid out line by line as the format gives them,
// without the program's writer: rows 0..2, the student rows, rows 3..21; in
// each, columns 0 and 1, each period's b values and its four trailing
// columns, the year's b + c values and its four.
#include "tables/grilletableau.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace qvtest {

using Cellules = std::map<std::pair<int, int>, QString>;

// With Commentaires (b = 61), the last value of each block is the comment
// column (index 100), and in the year block the c values after it are the
// columns b .. b+c-1.
inline QStringList Disposer(const Cellules& cellules, int b, int a, int c, const QString& ligne3 = QString(),
                            bool Commentaires = false)
{
    constexpr int M = 100;
    constexpr int L = qv::TGrilleTableau::LigneEleves;
    const auto valeur = [&](int col, int row) {
        const auto it = cellules.find({ col, row });
        return it == cellules.end() ? QString() : it->second;
    };
    QStringList lignes{ QString::number(b), QString::number(a), ligne3.isEmpty() ? QString::number(c) : ligne3 };
    std::vector<int> rows{ 0, 1, 2 };
    for (int e = 0; e < a; ++e)
        rows.push_back(L + e);
    for (int r = 3; r <= 21; ++r)
        rows.push_back(r);
    for (int row : rows) {
        lignes << valeur(0, row) << valeur(1, row);
        for (int p = 0; p <= c; ++p) {
            const int debut = p * (M + 5);
            const int n = p < c ? b : b + c;
            for (int k = 0; k < n; ++k) {
                const int colonne = Commentaires && k == b - 1 ? M : k;
                lignes << valeur(debut + colonne + 2, row);
            }
            for (int j = 3; j <= 6; ++j)
                lignes << valeur(debut + M + j, row);
        }
    }
    return lignes;
}

inline QByteArray OctetsLignes(const QStringList& lignes)
{
    QByteArray o;
    for (const QString& l : lignes)
        o += l.toLatin1() + "\r\n";
    return o;
}

inline Cellules Instantane(const qv::TGrilleTableau& t, int colonnes, int lignes)
{
    Cellules c;
    for (int row = 0; row < lignes; ++row)
        for (int col = 0; col < colonnes; ++col)
            if (!t.GetCellule(col, row).isEmpty())
                c[{ col, row }] = t.GetCellule(col, row);
    return c;
}

} // namespace qvtest
