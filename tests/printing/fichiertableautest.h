#pragma once
// Table files written line by line as the format lays them out, from a map
// of cells, without the program's writer.
#include <QString>
#include <QStringList>

#include <map>
#include <utility>

namespace qvtest {

constexpr int MTest = 100; // Options.NombreMaxColonnes of these fixtures
constexpr int LigneElevesTest = 22;

using CellulesTableau = std::map<std::pair<int, int>, QString>;

inline int ColonneTest(int Periode, int Colonne)
{
    return Periode * (MTest + 5) + Colonne + 2;
}

// Header lines b (columns per period), a (students), c (periods); then rows
// 0..2, the student rows and rows 3..21, each with columns 0 and 1, every
// period's b values and four trailing columns, the year's b + c and four.
inline QByteArray OctetsTableau(const CellulesTableau& Cellules, int b, int a, int c)
{
    const auto valeur = [&](int col, int row) {
        const auto it = Cellules.find({ col, row });
        return it == Cellules.end() ? QString() : it->second;
    };
    QStringList lignes{ QString::number(b), QString::number(a), QString::number(c) };
    QList<int> rows{ 0, 1, 2 };
    for (int e = 0; e < a; ++e)
        rows.append(LigneElevesTest + e);
    for (int r = 3; r <= 21; ++r)
        rows.append(r);
    for (int row : rows) {
        lignes << valeur(0, row) << valeur(1, row);
        for (int p = 0; p <= c; ++p) {
            const int debut = p * (MTest + 5);
            const int n = p < c ? b : b + c;
            for (int k = 0; k < n; ++k)
                lignes << valeur(debut + k + 2, row);
            for (int j = 3; j <= 6; ++j)
                lignes << valeur(debut + MTest + j, row);
        }
    }
    QByteArray o;
    for (const QString& l : lignes)
        o += l.toLatin1() + "\r\n";
    return o;
}

// The cells every current table file starts with: version, type (0 teacher
// table, 1 synthesis), the rounding line, and Eleves students 10, 11, ...
inline CellulesTableau CellulesDeBase(int Type, int Eleves)
{
    CellulesTableau c;
    c[{ 0, 0 }] = QStringLiteral("121109");
    c[{ 1, 2 }] = QString::number(Type);
    c[{ 0, 5 }] = QStringLiteral("   0.5");
    c[{ 1, 5 }] = QStringLiteral("1");
    for (int e = 0; e < Eleves; ++e) {
        c[{ 0, LigneElevesTest + e }] = QString::number(10 + e);
        c[{ 1, LigneElevesTest + e }] = QStringLiteral("/n1/Nom%1/a1//v1//n2//a2//v2//ln//l1//l2//Op/").arg(e);
    }
    return c;
}

} // namespace qvtest
