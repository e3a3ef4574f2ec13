/*
 * Finds the unknown words of comment texts and applies the caller's decision on each.
 * VerifierTextes drives the walk: it asks ChercherMotInconnu for the next unknown word from a
 * position, passes it to the caller with suggestions, then resumes after that word. The dictionary
 * comes through CreerOrthographe, which uses the installed maker or else opens Hunspell; the maker
 * is process-wide state, so it must be installed before the checker is created.
 */
#include "council/verificationorthographe.h"

#include <QFileInfo>

#include <hunspell/hunspell.hxx>

#include <string>

namespace qv {

namespace {

// Talks to Hunspell in the dictionary's own encoding: UTF-8 when the dictionary declares it,
// Latin-1 otherwise, for words sent and suggestions received alike.
class TOrthographeHunspell final : public IOrthographe
{
public:
    TOrthographeHunspell(const QString& Aff, const QString& Dic)
        : hunspell_(QFile::encodeName(Aff).constData(), QFile::encodeName(Dic).constData())
        , utf8_(QString::fromStdString(hunspell_.get_dict_encoding()).compare(QStringLiteral("UTF-8"),
                                                                                Qt::CaseInsensitive)
                == 0)
    {
    }
    bool Correct(const QString& Mot) override { return hunspell_.spell(Encoder(Mot)); }
    QStringList Suggestions(const QString& Mot) override
    {
        QStringList resultat;
        for (const std::string& s : hunspell_.suggest(Encoder(Mot)))
            resultat.append(utf8_ ? QString::fromStdString(s) : QString::fromLatin1(s.data(), qsizetype(s.size())));
        return resultat;
    }

private:
    std::string Encoder(const QString& Mot) const
    {
        return utf8_ ? Mot.toStdString() : Mot.toLatin1().toStdString();
    }
    // Must stay declared before utf8_: members are initialised in declaration order, and utf8_ is
    // computed by asking hunspell_ for its encoding.
    Hunspell hunspell_;
    bool utf8_;
};

FabriqueOrthographe& Fabrique()
{
    // Built on first call, so a maker can be installed at any time, even during static
    // initialisation.
    static FabriqueOrthographe fabrique;
    return fabrique;
}

bool EstApostrophe(QChar C)
{
    return C == QLatin1Char('\'') || C == QChar(0x2019);
}

// Inside a word: letters and accents, and an apostrophe or a hyphen
// between two letters ("aujourd'hui", "peut-être").
bool DansMot(const QString& Texte, qsizetype i)
{
    const QChar c = Texte.at(i);
    if (c.isLetter() || c.isMark())
        return true;
    // A letter is required on both sides, so a quote mark around a word or a dash between blanks
    // stays outside, and no word ends with an apostrophe.
    if (EstApostrophe(c) || c == QLatin1Char('-'))
        return i > 0 && i + 1 < Texte.size() && Texte.at(i - 1).isLetter() && Texte.at(i + 1).isLetter();
    return false;
}

} // namespace

std::unique_ptr<IOrthographe> OuvrirHunspellFrancais(const QString& Dossier)
{
    // Dossier is joined to the name as it is, so it must end with a slash. Both files of a pair
    // must exist, otherwise the next name is tried.
    for (const QString& nom : {QStringLiteral("fr_FR"), QStringLiteral("fr")}) {
        const QString aff = Dossier + nom + QStringLiteral(".aff");
        const QString dic = Dossier + nom + QStringLiteral(".dic");
        if (QFileInfo(aff).isFile() && QFileInfo(dic).isFile())
            return std::make_unique<TOrthographeHunspell>(aff, dic);
    }
    return nullptr;
}

void InstallerFabriqueOrthographe(FabriqueOrthographe Nouvelle)
{
    Fabrique() = std::move(Nouvelle);
}

std::unique_ptr<IOrthographe> CreerOrthographe()
{
    // The result can be null when no dictionary is found, so callers must test it before use.
    return Fabrique() ? Fabrique()() : OuvrirHunspellFrancais();
}

std::optional<MotInconnu> ChercherMotInconnu(IOrthographe& Orthographe, const QString& Texte, qsizetype Depuis,
                                             const QSet<QString>& Ignores)
{
    qsizetype i = std::max<qsizetype>(0, Depuis);
    while (i < Texte.size()) {
        // Digits before the letters belong to the word: an ordinal ("1er",
        // "3e") is the dictionary's to judge, never its letters alone.
        qsizetype lettres = i;
        while (lettres < Texte.size() && Texte.at(lettres).isDigit())
            ++lettres;
        if (lettres == Texte.size() || !DansMot(Texte, lettres) || (lettres > i && !Texte.at(lettres).isLetter())) {
            // Skips a whole number at once, and i + 1 guarantees progress when no digit was read:
            // on a blank, lettres equals i.
            i = std::max(i + 1, lettres);
            continue;
        }
        qsizetype fin = lettres;
        while (fin < Texte.size() && (DansMot(Texte, fin) || Texte.at(fin).isDigit()))
            ++fin;
        const QString mot = Texte.mid(i, fin - i);
        // A digit after the letters makes a code ("B2", "a1"), not a word.
        bool chiffres = false;
        // The scan starts at lettres, so leading digits do not count: "1er" is still checked,
        // while "B2" is passed over.
        for (qsizetype k = lettres; k < fin; ++k)
            chiffres = chiffres || Texte.at(k).isDigit();
        if (!chiffres && !Ignores.contains(mot) && !Orthographe.Correct(mot)) {
            // An elided word ("l'", "qu'") is checked for what follows it.
            const qsizetype apostrophe = [&] {
                for (qsizetype k = 0; k < mot.size(); ++k)
                    if (EstApostrophe(mot.at(k)))
                        return k;
                return qsizetype(-1);
            }();
            // Only short prefixes qualify: in "qu'il" the apostrophe is at 2 and "il" alone is
            // checked, while in "jusqu'ici" it is at 5 and the whole word stays unknown if the
            // dictionary refuses it. A word that fails here is reported with its prefix.
            const bool elision = apostrophe > 0 && apostrophe <= 3 && Orthographe.Correct(mot.mid(apostrophe + 1));
            if (!elision)
                return MotInconnu{i, fin - i, mot};
        }
        i = fin;
    }
    return std::nullopt;
}

QString CouperPremierParagraphe(const QString& Texte)
{
    for (qsizetype i = 0; i < Texte.size(); ++i) {
        const QChar c = Texte.at(i);
        // Any of the three marks ends the paragraph, so "Bien\r\nSuite" gives "Bien", and a text
        // that starts with a line end gives an empty one.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(QChar::ParagraphSeparator))
            return Texte.left(i);
    }
    return Texte;
}

void VerifierTextes(IOrthographe& Orthographe, QStringList& Textes, const DemandeOrthographe& Demander,
                    const std::function<void(int Indice, const QString& Texte)>& Rendre)
{
    // Lives outside the loop so that an ignored word stays ignored in later texts; the match is on
    // exact spelling, case included.
    QSet<QString> ignores;
    for (int t = 0; t < Textes.size(); ++t) {
        QString& texte = Textes[t];
        qsizetype position = 0;
        while (auto mot = ChercherMotInconnu(Orthographe, texte, position, ignores)) {
            const DecisionOrthographe decision = Demander(texte, *mot, Orthographe.Suggestions(mot->Mot));
            switch (decision.Choix) {
            case DecisionOrthographe::Remplacer:
                texte.replace(mot->Debut, mot->Longueur, decision.Remplacement);
                // Resumes after the new text, whose length may differ from the old: a word at 4
                // replaced by 7 characters continues at 11. The replacement itself is not checked,
                // so an unknown one cannot be asked about endlessly.
                position = mot->Debut + decision.Remplacement.size();
                break;
            case DecisionOrthographe::Ignorer:
                position = mot->Debut + mot->Longueur;
                break;
            case DecisionOrthographe::IgnorerTout:
                ignores.insert(mot->Mot);
                position = mot->Debut + mot->Longueur;
                break;
            case DecisionOrthographe::Terminer:
                // Replacements already made in this text are kept; it is cut and delivered like a
                // finished one, and Rendre is not called for the texts after it.
                texte = CouperPremierParagraphe(texte);
                if (Rendre)
                    Rendre(t, texte);
                return;
            }
        }
        texte = CouperPremierParagraphe(texte);
        if (Rendre)
            Rendre(t, texte);
    }
}

} // namespace qv
