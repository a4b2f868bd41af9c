#pragma once
#include <QChar>
#include <QString>
#include <optional>

namespace zorv {

// An edit mask as a field uses it: the mask parsed for a data type into the mask used
// position by position (EffectiveMask), the prefix flags and the digit counts of a number,
// and the text routines that typing and formatting share. Plain values, no control: the field
// controller keeps one and feeds it its text.
struct MascaraCampo {
    // What the mask was parsed with.
    QString Mascara;
    int DataType = 0;

    // The parse results.
    QString EffectiveMask;
    bool ForceUpper = false;
    bool ForceLower = false;
    bool LettersOnly = false;
    int IntDigits = 0;
    int DecDigits = 0;
    bool GroupThousands = false;

    // Parses `mascara` for a data type: the prefixes "I", "@!", "@a", "@A"; for numbers (1, 3)
    // the digit counts, grouping and a mask of "9"; for dates (2) the mask's date format with
    // each date letter as "9" and a month name as "!aa". The list and MaxLength steps belong
    // to the field.
    void Parse(const QString& mascara, int dataType);
    void Limpa();

    bool Numerico() const { return DataType == 1 || DataType == 3; }
    // A literal of this mask: ".,-+$/\()[]{}:" and the blank; numbers keep ".,-+" for
    // themselves, and a mask with "#" takes the blank as a value.
    bool EhLiteral(QChar c) const;
    // The full literal set, whatever the type (used when literals are put back).
    static bool EhLiteralCompleto(QChar c);
    // True when the effective mask holds a literal.
    bool TemLiteral() const;
    // The character of the effective mask at a 1-based position, "X" past its end.
    QChar Posicao(int p) const;
    // Positions of the effective mask that take a typed character.
    int PosicoesLivres() const;

    // The text with literals and the selection placeholder removed from position
    // `inicio` on; a blank stays where the mask takes a blank.
    QString StripLiterals(const QString& texto, int inicio) const;
    // The text with the mask's literals written before the characters after the first n.
    // Laid out whole (n = 0), a text shorter than the mask is laid out by MascaraPara.
    QString InsertLiterals(const QString& texto, int n) const;
    // The effective mask for a text of that many characters, literals left out: a text short
    // of the mask's positions leaves out as many "#" positions, from the first on, so the
    // phone mask "(99)#9999-9999" lays out ten digits as "(11)3456-7890" and eleven as
    // "(11)98765-4321".
    QString MascaraPara(qsizetype caracteres) const;

    // The character a mask position makes of a typed one, or nothing when it refuses it.
    std::optional<QChar> Aceita(QChar posicao, QChar c, bool inFilter) const;

    // The integer part of a number with thousands marks ("#,##0"): digits grouped with the
    // program's thousands separator, leading zeros dropped, the sign kept ("-0" stays).
    // A text that is not made of digits comes back as the "#,##0" format leaves it.
    static QString Agrupa(const QString& inteiro);
    // A number's text as the field shows it: every integer digit kept, grouped when the mask
    // groups, decimals cut (never rounded) and filled to the mask's count. An exponent form
    // is first written out in plain digits. A negative value that shows only zeros shows no sign.
    QString FormataNumero(const QString& texto) const;
    // A number's text after one typed key: the integer part cut to the mask's integer digits
    // (the sign counts as one) and regrouped, the decimals cut to the mask's count. The caret
    // position p (1-based, after the key) follows the change in thousands marks against the
    // text before the key.
    QString AjustaDigitacao(const QString& texto, const QString& antes, int& p, bool teclaMenos) const;

    // The placeholder that stands for a selected character while one key is applied; a
    // private-use character, so a typed "ÿ" is never taken for it.
    static constexpr QChar kMarcador = QChar(0xE000);
};

// A number's text in exponent form ("1,5E-05", "1E+16") written out in plain digits with the
// given decimal separator; any other text comes back unchanged.
QString SemExpoente(const QString& texto, const QString& sepDecimal);

} // namespace zorv
