#pragma once
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace zorv {

class CelulasLinha;
class PadraoLike;

// A recordset filter expression, evaluated on the rows in memory: comparisons
// "field operator value" joined by AND and OR, with parentheses. Operators =, <>, <, >,
// <=, >= and LIKE; values 'text' (an apostrophe doubled inside), numbers with "." as the
// decimal mark, #date#, NULL, True and False. Field names stand bare or in brackets.
// Text compares without regard to case, accented letters included ("joão" finds "JOÃO");
// LIKE takes "*" and "%" for any run of characters. "= NULL" matches a Null value and
// "<> NULL" any other; any other comparison with a Null value is false.
class FiltroRecordset {
public:
    // Finds a field by name: its position among the row's values and its column type.
    using Resolvedor = std::function<bool(const QString& nome, int& campo, qint32& tipo)>;

    FiltroRecordset() = default;
    // Raises GErro 3001 for an expression it cannot read and 3265 for an unknown field.
    FiltroRecordset(const QString& expressao, const Resolvedor& resolve);

    bool Vazio() const { return raiz_ < 0; }
    const QString& Texto() const { return texto_; }
    bool Avalia(const QVector<QVariant>& valores) const;
    bool Avalia(const CelulasLinha& valores) const;

    // A LIKE pattern ("*" and "%" any run) matched against a text, case folded on both sides, in
    // about the text's length (PadraoLike, as the engine's like() on SQLite).
    static bool CasaPadrao(const QString& padrao, const QString& texto);

private:
    enum class Op { Igual, Diferente, Menor, Maior, MenorIgual, MaiorIgual, Como };
    struct No {
        enum Tipo { E, OU, Comparacao } tipo = Comparacao;
        int esq = -1, dir = -1;
        int campo = -1;
        qint32 tipoCampo = 0;
        Op op = Op::Igual;
        bool nulo = false;
        QVariant valor;
        std::shared_ptr<const PadraoLike> padrao; // LIKE's, read once
    };
    class Leitor;

    template <class Linha> bool AvaliaNo(int n, const Linha& valores) const;

    std::vector<No> nos_;
    int raiz_ = -1;
    QString texto_;
};

} // namespace zorv
